# The save-file interop tests exchange files with Mono's binary formatter. The record classes
# are compiled into an assembly named Assembly-CSharp (the library name the files carry) and a
# small tool that writes and reads them. Without mcs and mono the tests skip, unless
# DRAGRACE_REQUIRE_MONO is set (here or in the environment of the test run): then they fail.
option(DRAGRACE_REQUIRE_MONO "Fail the Mono interop tests when mcs or mono is missing" OFF)
find_program(DRAGRACE_MCS mcs)
find_program(DRAGRACE_MONO mono)

set(DRAGRACE_SAVE_TOOL "")
if(DRAGRACE_MCS AND DRAGRACE_MONO)
  set(mono_dir ${CMAKE_BINARY_DIR}/mono)
  set(mono_src ${CMAKE_SOURCE_DIR}/tests/mono)
  add_custom_command(
    OUTPUT ${mono_dir}/Assembly-CSharp.dll ${mono_dir}/SaveTool.exe
    COMMAND ${CMAKE_COMMAND} -E make_directory ${mono_dir}
    COMMAND ${DRAGRACE_MCS} -nologo -target:library -out:${mono_dir}/Assembly-CSharp.dll ${mono_src}/SaveRecords.cs
    COMMAND ${DRAGRACE_MCS} -nologo -r:${mono_dir}/Assembly-CSharp.dll -r:System.Core.dll
            -out:${mono_dir}/SaveTool.exe ${mono_src}/SaveTool.cs
    DEPENDS ${mono_src}/SaveRecords.cs ${mono_src}/SaveTool.cs
    COMMENT "Building the Mono save-file tool"
    VERBATIM)
  add_custom_target(dragrace_mono_save_tool DEPENDS ${mono_dir}/Assembly-CSharp.dll ${mono_dir}/SaveTool.exe)
  add_dependencies(dragrace_tests dragrace_mono_save_tool)
  set(DRAGRACE_SAVE_TOOL ${mono_dir}/SaveTool.exe)
else()
  message(STATUS "mcs or mono not found: the Mono save-file interop tests will skip")
  set(DRAGRACE_MONO "")
endif()

target_compile_definitions(dragrace_tests PRIVATE
  DRAGRACE_MONO_RUNTIME="${DRAGRACE_MONO}"
  DRAGRACE_SAVE_TOOL="${DRAGRACE_SAVE_TOOL}"
  DRAGRACE_REQUIRE_MONO_BUILD=$<BOOL:${DRAGRACE_REQUIRE_MONO}>)

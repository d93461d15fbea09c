/*
 * Reads a whole save file into memory, decodes it to JSON and turns a failed read, decode or write
 * into exit code 1.
 */
#include "app/SaveDump.h"

#include <ostream>
#include <string>

#include "core/SaveFileStore.h"
#include "core/SaveRecordCodec.h"
#include "platform/FileSystem.h"

namespace dr {

int RunSaveDump(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    std::string error;
    const auto bytes = ReadWholeFile(file, error, SaveFileStore::kMaxFileBytes);
    if (!bytes) {
        err << error << '\n';
        return 1;
    }
    std::string json;
    if (!DumpSaveFileJson(*bytes, json, error)) {
        err << file.string() << " is damaged: " << error << '\n';
        return 1;
    }
    out << json << '\n';
    // A stream that failed during the write gives 1 too.
    return out.good() ? 0 : 1;
}

}  // namespace dr

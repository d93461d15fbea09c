#include "app/Cli.h"

#include <cstdio>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/Game.h"
#include "app/SaveDump.h"
#include "platform/Engine.h"
#include "platform/HeadlessRunner.h"
#include "platform/Log.h"

namespace dr {

namespace {

int RunPlay(const GameOptions& options, double quitAfter) {
    std::string error;
    auto game = Game::Create(options, error);
    if (!game) {
        std::fprintf(stderr, "dragrace: %s\n", error.c_str());
        return 1;
    }
    if (options.headless) {
        HeadlessRunner{}.Run(*game->engine, quitAfter);
        return 0;
    }
    std::fprintf(stderr, "dragrace: the windowed game is not available in this build; use --headless\n");
    return 1;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    CLI::App app{"Drag Race: a side-view drag race. Start the engine, hold the shift pedal, work the gas."};
    app.require_subcommand(0, 1);

    std::string dataDir;
    bool headless = false;
    double quitAfter = -1;

    auto addCommon = [&](CLI::App* cmd) {
        cmd->add_option("--data-dir", dataDir, "Persistent data directory (default: the per-user data directory)");
    };

    CLI::App* play = app.add_subcommand("play", "Play the game in a window (the default)");
    addCommon(play);
    play->add_flag("--headless", headless, "Run without a window and without sound");
    play->add_option("--quit-after", quitAfter, "Quit after this many seconds of game time")
        ->check(CLI::NonNegativeNumber);

    // `dragrace` alone plays too, and takes the play options.
    addCommon(&app);
    app.add_flag("--headless", headless, "Run without a window and without sound");
    app.add_option("--quit-after", quitAfter, "Quit after this many seconds of game time")->check(CLI::NonNegativeNumber);

    CLI::App* save = app.add_subcommand("save", "Save-file tools");
    save->require_subcommand(1);
    std::string dumpFile;
    CLI::App* dump = save->add_subcommand("dump", "Print one save file as JSON");
    dump->add_option("FILE", dumpFile, "The save file")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }

    if (dump->parsed()) return RunSaveDump(dumpFile, std::cout, std::cerr);

    GameOptions options;
    if (!dataDir.empty()) options.dataDirectory = dataDir;
    options.headless = headless;
    return RunPlay(options, quitAfter);
}

}  // namespace dr

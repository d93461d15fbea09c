/*
 * Reads the command line and hands over to one of three runs: the game, the headless race
 * simulation or the save dump. Parsing fills local variables bound to the options; the subcommand
 * found then decides which of them are copied into an options struct. Whatever is neither a dump
 * nor a simulation ends in RunPlay, which builds the game, attaches an optional input script and
 * runs it with or without a window.
 */
#include "app/Cli.h"

#include <cstdio>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/Game.h"
#include "app/SaveDump.h"
#include "app/Sim.h"
#include "platform/Engine.h"
#include "platform/HeadlessRunner.h"
#include "platform/InputScript.h"
#include "platform/WindowedRunner.h"
#include "platform/scene2d/RenderSystem.h"
#include "platform/Log.h"

namespace dr {

namespace {

// Returns 2 for a script that does not load, 1 when the game cannot be created or a scripted
// screenshot failed, and 0 otherwise. The script is loaded first, so a mistake in it is reported
// before any window opens.
int RunPlay(const GameOptions& options, double quitAfter, const std::string& scriptFile) {
    // Declared before `game`, so it is destroyed after the engine, which is given a pointer to it.
    std::optional<InputScript> script;
    if (!scriptFile.empty()) {
        std::string scriptError;
        script = InputScript::Load(scriptFile, scriptError);
        if (!script) {
            std::fprintf(stderr, "dragrace: %s\n", scriptError.c_str());
            return 2;
        }
    }
    std::string error;
    auto game = Game::Create(options, error);
    if (!game) {
        std::fprintf(stderr, "dragrace: %s\n", error.c_str());
        return 1;
    }
    Engine& engine = game->engine();
    if (script) {
        engine.AddSystem(&*script);
        if (options.headless)
            script->takeScreenshot = [&game](const std::filesystem::path& file) {
                return game->render().ScreenshotNow(file);
            };
    }
    if (options.headless) {
        HeadlessRunner{}.Run(engine, quitAfter);
    } else {
        std::optional<double> limit;
        // The default of -1 stands for no limit; the option's check refuses negative numbers, so a
        // user cannot enter it.
        if (quitAfter >= 0) limit = quitAfter;
        WindowedRunner{}.Run(engine, *game->window(), limit, script ? &*script : nullptr);
    }
    // The run is over, so the script is taken out of the engine while both still exist; its count
    // of failed screenshots is read afterwards.
    if (script) engine.RemoveSystem(&*script);
    return script && script->failedScreenshots() > 0 ? 1 : 0;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    CLI::App app{"Drag Race: a side-view drag race. Start the engine, hold the shift pedal, work the gas."};
    // Zero subcommands are allowed, so that a bare `dragrace` is valid.
    app.require_subcommand(0, 1);

    // These variables are bound by reference and must live until parsing is done. The app and its
    // subcommands share them, so `--data-dir` fills the same string before or after the word
    // `play`.
    std::string dataDir;
    bool headless = false;
    double quitAfter = -1;
    std::string scriptFile;

    auto addCommon = [&](CLI::App* cmd) {
        cmd->add_option("--data-dir", dataDir, "Persistent data directory (default: the per-user data directory)");
    };

    CLI::App* play = app.add_subcommand("play", "Play the game in a window (the default)");
    addCommon(play);
    play->add_flag("--headless", headless, "Run without a window and without sound");
    play->add_option("--quit-after", quitAfter, "Quit after this many seconds of game time")
        ->check(CLI::NonNegativeNumber);
    play->add_option("--script", scriptFile, "Drive the run with a script of timed inputs (see README)");

    // `dragrace` alone plays too, and takes the play options.
    addCommon(&app);
    app.add_flag("--headless", headless, "Run without a window and without sound");
    app.add_option("--quit-after", quitAfter, "Quit after this many seconds of game time")->check(CLI::NonNegativeNumber);
    app.add_option("--script", scriptFile, "Drive the run with a script of timed inputs (see README)");

    CLI::App* save = app.add_subcommand("save", "Save-file tools");
    // `save` alone does nothing, so a tool must be named after it.
    save->require_subcommand(1);
    std::string dumpFile;
    CLI::App* dump = save->add_subcommand("dump", "Print one save file as JSON");
    dump->add_option("FILE", dumpFile, "The save file")->required();

    CLI::App* sim = app.add_subcommand("sim", "Race one quick race headless with a built-in driver; print the result as JSON");
    addCommon(sim);
    std::string simLength = "half", simDriver = "shifter";
    int simDifficulty = 0;
    std::uint64_t simSeed = 0;
    std::string simWav;
    sim->add_option("--length", simLength, "Race length")->check(CLI::IsMember({"half", "full"}));
    sim->add_option("--difficulty", simDifficulty, "Computer car: 0 easy, 1 normal, 2 hard")->check(CLI::Range(0, 2));
    sim->add_option("--driver", simDriver, "Built-in driver")->check(CLI::IsMember({"shifter", "first-gear"}));
    // The option itself is kept because the value cannot tell `--seed 0` from no seed at all; both
    // leave simSeed at 0.
    CLI::Option* seedOption = sim->add_option("--seed", simSeed, "Seed of the computer car's draws (default: random)");
    sim->add_option("--wav", simWav, "Write the race's mixed sound to this WAV file");

    try {
        // Asking for help also leaves parse by an exception, so the handler below serves both help
        // and mistakes.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help is a success; any other mistake on the command line is exit code 2.
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    if (dump->parsed()) return RunSaveDump(dumpFile, std::cout, std::cerr);
    if (sim->parsed()) {
        SimOptions options;
        // IsMember has already refused other words, so whatever is not "full" is "half"; the
        // driver's name is treated the same way.
        options.length = simLength == "full" ? 1 : 0;
        options.difficulty = simDifficulty;
        options.firstGearDriver = simDriver == "first-gear";
        if (!dataDir.empty()) options.dataDirectory = dataDir;
        // Without the option the seed stays unset, which leaves the choice of a random one to the
        // simulation.
        if (seedOption->count() > 0) options.seed = simSeed;
        if (!simWav.empty()) options.wavFile = simWav;
        return RunSim(options, std::cout, std::cerr);
    }

    // Reached with `play` and with no subcommand alike, since both fill the same variables.
    GameOptions options;
    if (!dataDir.empty()) options.dataDirectory = dataDir;
    options.headless = headless;
    return RunPlay(options, quitAfter, scriptFile);
}

}  // namespace dr

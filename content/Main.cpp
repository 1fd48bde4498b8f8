// The game executable: parses the command line and hands over to the engine's main loop.
#include <cstdio>
#include <string>
#include <vector>

// On Android SDL's Java side starts the game through SDL_main, which this header turns main into. Elsewhere
// main stays the program's own entry point, with no SDL2main library to link.
#ifndef __ANDROID__
#define SDL_MAIN_HANDLED
#endif
#include <SDL_main.h>

#include "content/Content.h"
#include "engine/app/CommandLine.h"
#include "engine/app/MainLoop.h"

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? argv[0] : "tower";
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    engine::CommandLine options;
    std::string error;
    if (!engine::CommandLine::Parse(args, options, error)) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), error.c_str(),
                     engine::CommandLine::Usage(program).c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", engine::CommandLine::Usage(program).c_str());
        return 0;
    }
    engine::GameSetup setup{"Dunmarch", "Tower", content::RegisterContent};
    return engine::MainLoop::Run(options, setup);
}

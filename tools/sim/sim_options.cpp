/*
 * Turns the command line into SimOptions, and SimOptions into the list of games to play. Parsing
 * runs left to right and stops at the first bad argument with a message in error; by then earlier
 * options have already been stored, so a caller must drop the options when it gets false.
 * gameSpecs then expands levels and game numbers into one spec per game, each made from the run's
 * seed, its level and its number.
 */
#include "sim_options.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "app/global.h"

namespace {

// The whole text must be a decimal number in range: for "12x" strtol stops at the x and the result
// is false. value is written even then, so use it only after true.
bool parseInt(const std::string& text, long low, long high, long& value) {
    // strtol on an empty string gives 0 with end at the terminator, which would pass as a valid 0
    // wherever low is 0.
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return *end == '\0' && value >= low && value <= high;
}

// The numbers are level ids, not chapter and place: "1-3" means levels 1, 2 and 3. "-3" fails on
// its empty first half, "1-3-5" on the second half "3-5", and "9-7" because it runs backwards.
bool parseLevelToken(const std::string& token, std::set<int>& levels) {
    const std::size_t dash = token.find('-');
    long first = 0, last = 0;
    if (dash == std::string::npos) {
        if (!parseInt(token, 1, Global::kLevelCount, first)) return false;
        last = first;
    } else if (!parseInt(token.substr(0, dash), 1, Global::kLevelCount, first) ||
               !parseInt(token.substr(dash + 1), 1, Global::kLevelCount, last) || last < first) {
        return false;
    }
    for (long level = first; level <= last; ++level) levels.insert(static_cast<int>(level));
    return true;
}

}  // namespace

bool parseLevelList(const std::string& text, std::vector<int>& levels, std::string& error) {
    // The set sorts the ids and drops repeats, so "3,1-4" plays 1, 2, 3 and 4 once each.
    std::set<int> chosen;
    std::size_t start = 0;
    // With <= an empty token at the very end is still examined: in "1," start becomes 2, the size
    // of the text, and the empty token is refused. An empty list is refused the same way.
    while (start <= text.size()) {
        // The min turns npos into the text's size. Without it, comma + 1 would wrap round to 0
        // after the last token and the loop would start over without end.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string token = text.substr(start, comma - start);
        if (!parseLevelToken(token, chosen)) {
            error = "--levels: \"" + token + "\" is not a level id or range of ids 1.." +
                    std::to_string(Global::kLevelCount);
            return false;
        }
        start = comma + 1;
    }
    // Replaces the earlier content, so the last --levels given wins, and nothing is stored from a
    // list with a bad token.
    levels.assign(chosen.begin(), chosen.end());
    return true;
}

bool parseOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument whatever it looks like, so "--trace --json" names a file
        // "--json". Advancing i here makes the loop skip the value; arg still refers to the
        // option, which the messages rely on.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Leaves its message in error, whether the value is missing or out of range, so callers
        // just return false.
        auto number = [&](long low, long high, long& out) {
            std::string text;
            if (!value(text)) return false;
            if (!parseInt(text, low, high, out)) {
                error = arg + ": \"" + text + "\" is not a number from " + std::to_string(low) + " to " +
                        std::to_string(high);
                return false;
            }
            return true;
        };
        std::string text;
        long n = 0;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--levels") {
            if (!value(text) || !parseLevelList(text, options.levels, error)) return false;
        } else if (arg == "--games") {
            if (!number(1, 1000000, n)) return false;
            options.games = static_cast<int>(n);
        } else if (arg == "--game") {
            // The highest number is one below the largest --games, since games are counted from 0.
            // It is not held against the --games of this run: --games 10 --game 50 plays game 50.
            if (!number(0, 999999, n)) return false;
            options.onlyGame = static_cast<int>(n);
        } else if (arg == "--seed") {
            if (!value(text)) return false;
            char* end = nullptr;
            // The seed is an unsigned 64-bit value, more than parseInt's long can hold.
            options.seed = std::strtoull(text.c_str(), &end, 10);
            // strtoull accepts a minus sign and wraps, so "-1" would become 18446744073709551615;
            // the sign is therefore refused by hand.
            if (text.empty() || *end != '\0' || text[0] == '-') {
                error = "--seed: \"" + text + "\" is not a whole number";
                return false;
            }
        } else if (arg == "--bot") {
            if (!value(text)) return false;
            if (!parseBotName(text, options.bot)) {
                error = "--bot: \"" + text + "\" is not greedy or random";
                return false;
            }
        } else if (arg == "--continues") {
            if (!number(0, 3, n)) return false;
            options.continues = static_cast<int>(n);
        } else if (arg == "--jobs") {
            if (!number(1, 256, n)) return false;
            options.jobs = static_cast<int>(n);
        } else if (arg == "--max-seconds") {
            if (!number(1, 100000, n)) return false;
            options.maxSeconds = static_cast<double>(n);
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--per-game") {
            options.perGame = true;
        } else if (arg == "--trace") {
            if (!value(options.traceFile)) return false;
        } else if (arg == "--replay") {
            if (!value(options.replayFile)) return false;
        } else if (arg == "--level-file") {
            if (!value(options.levelFile)) return false;
        } else if (arg == "--resources") {
            if (!value(options.resources)) return false;
        } else {
            error = "unknown argument \"" + arg + "\" (see --help)";
            return false;
        }
    }
    // Checked after the loop so that the two flags may come in either order.
    if (options.perGame && !options.json) {
        error = "--per-game needs --json";
        return false;
    }
    return true;
}

std::vector<GameSpec> gameSpecs(const SimOptions& options) {
    std::vector<GameSpec> specs;
    for (int level : options.levels) {
        // A negative onlyGame means the full run: 100 games give numbers 0 to 99. Otherwise first
        // and last are the same and each level gets one game.
        const int first = options.onlyGame >= 0 ? options.onlyGame : 0;
        const int last = options.onlyGame >= 0 ? options.onlyGame : options.games - 1;
        for (int game = first; game <= last; ++game) {
            // The spec depends on the game's number, not on its position in this list, so game 57
            // played alone gets the same seed as in the full run.
            GameSpec spec = makeGameSpec(options.seed, level, game);
            spec.bot = options.bot;
            spec.continues = options.continues;
            spec.maxSeconds = options.maxSeconds;
            specs.push_back(spec);
        }
    }
    return specs;
}

// Also printed to stderr when no level is chosen. Ranges, defaults and exit codes are repeated
// here by hand, so a change in parseOptions or in the exit constants needs one here too.
std::string usageText() {
    return "usage: pellmoor-sim --levels 1-10 [--games 100] [--seed 1] [--bot greedy|random]\n"
           "                    [--continues N] [--jobs N] [--json [--per-game]] [--max-seconds 900]\n"
           "                    [--game K] [--trace FILE] [--level-file FILE] [--resources DIR]\n"
           "       pellmoor-sim --replay FILE\n"
           "\n"
           "Plays levels headless through the real battle scene, with a bot's touches, as fast as\n"
           "the machine allows, and prints per level: games, wins, win rate with its 95 % interval,\n"
           "stars 0/1/2/3, mean moves used and left (won games), score, turns and enemy waves\n"
           "reached. The same arguments print the same output byte for byte, whatever --jobs is;\n"
           "the simulated-to-real time ratio goes to stderr.\n"
           "\n"
           "  --levels LIST      level ids 1..52: \"3\", \"1-10\", \"1,4,7-9\"\n"
           "  --games N          games a level (default 100)\n"
           "  --game K           only game K (from 0) of each level, with the seed it has in the full run\n"
           "  --seed S           seed of the run; each game's seed comes from (S, level, game)\n"
           "  --bot NAME         greedy (best immediate outcome, the default) or random (any legal swap)\n"
           "  --continues N      take up to N continues (0..3) when the limit runs out (default 0)\n"
           "  --jobs N           games at once, each in its own process (default 1)\n"
           "  --json             JSON lines instead of the table (timing as JSON lines on stderr)\n"
           "  --per-game         with --json, first one JSON line per game, in level and game order\n"
           "  --max-seconds S    simulated seconds a game may take to reach a result window before it\n"
           "                     is reported as stuck (default 900)\n"
           "  --trace FILE       write every touch of every game with its frame, and its end state\n"
           "  --replay FILE      play a trace back touch for touch and check each game's end state\n"
           "  --level-file FILE  play this level text (C-P.txt) or level file (map_C-P.dat) instead\n"
           "                     of the shipped level C-P; --levels defaults to that level\n"
           "  --resources DIR    the Resources folder (default: the source tree's)\n"
           "\n"
           "Exit status: 0 when every game reached a result window cleanly, 2 when a game was stuck\n"
           "or left something behind (listed on stderr), 3 when a replay differs, 1 for bad\n"
           "arguments or files.\n";
}

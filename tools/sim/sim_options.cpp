/*
 * Turns the command line into options and the options into the list of games to play. Arguments
 * are read left to right, each option taking its value from the next argument, and reading ends at
 * the first mistake with one message. A repeated option overrides its earlier value, and what was
 * read before a mistake stays in the options, so the caller must not use them after a failure.
 * Rules that join two options are checked after the last argument, which leaves their order free.
 */
#include "sim_options.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "foundation/global.h"
#include "data/formats/outside_input.h"

namespace {

// The upper bounds apply to what a user may type; nothing here checks options that were filled in
// by code.
constexpr int kMaxGames = 1'000'000;
constexpr int kMaxJobs = 256;
constexpr int kMaxSecondsOption = 100'000;

std::string quote(const std::string& text) {
    return "\"" + datafile::clipped(text) + "\"";
}

// Reads one part of the list, a single id or a range with both ends included: "7-9" adds 7, 8 and
// 9, while "9-7" is refused. The set swallows ids named twice, so "1-3,2" plays level 2 once.
bool parseLevelToken(const std::string& token, std::set<int>& levels) {
    const std::size_t dash = token.find('-');
    long long first = 0, last = 0;
    if (dash == std::string::npos) {
        if (!datafile::parseWhole(token, 1, Global::kLevelCount, first)) return false;
        last = first;
    } else if (!datafile::parseWhole(std::string_view(token).substr(0, dash), 1, Global::kLevelCount, first) ||
               !datafile::parseWhole(std::string_view(token).substr(dash + 1), 1, Global::kLevelCount, last) ||
               last < first) {
        return false;
    }
    // Both ends have passed the range check, so the loop is short and the cast to int loses
    // nothing.
    for (long long level = first; level <= last; ++level) levels.insert(static_cast<int>(level));
    return true;
}

}  // namespace

bool parseLevelList(const std::string& text, std::vector<int>& levels, std::string& error) {
    std::set<int> chosen;
    std::size_t start = 0;
    // The comparison lets start equal the size, so an empty list and the empty part after a final
    // comma are handed on as tokens too. For "1," the second round starts at 2, the size; with a
    // plain less-than that part would be passed over unseen.
    while (start <= text.size()) {
        // Without another comma, min turns npos into the end of the text, and the step past it
        // ends the loop.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string token = text.substr(start, comma - start);
        if (!parseLevelToken(token, chosen)) {
            error = "--levels takes level ids 1 to " + std::to_string(Global::kLevelCount) +
                    " (\"3\", \"1-10\", \"1,4,7-9\"), not " + quote(token);
            return false;
        }
        start = comma + 1;
    }
    // Assigned only when every part was valid, so a bad list leaves the old levels in place. The
    // result is in ascending order without repeats, whatever order was typed.
    levels.assign(chosen.begin(), chosen.end());
    return true;
}

bool parseOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Bound to the option's own string: i moves on when a value is taken, but arg does not, so
        // later messages still name the option.
        const std::string& arg = args[i];
        // Takes the next argument and moves i onto it, so that the loop does not read it again as
        // an option. It is taken whatever it looks like, even if it begins with a dash.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Reads a whole number in a closed range and writes it only when it fits. Both bounds are
        // ints, so the cast cannot overflow.
        auto number = [&](int low, int high, int& out) {
            std::string text;
            long long n = 0;
            if (!value(text)) return false;
            if (!datafile::parseWhole(text, low, high, n)) {
                error = arg + " takes " + std::to_string(low) + " to " + std::to_string(high) + ", not " +
                        quote(text);
                return false;
            }
            out = static_cast<int>(n);
            return true;
        };
        std::string text;
        int n = 0;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--levels") {
            // The order matters: value fills text, and only then can the list be read from it.
            if (!value(text) || !parseLevelList(text, options.levels, error)) return false;
        } else if (arg == "--games") {
            if (!number(1, kMaxGames, options.games)) return false;
        } else if (arg == "--game") {
            // Game numbers start at 0, so 0 is a real choice here; gameSpecs takes a negative
            // number to mean that no single game was asked for.
            if (!number(0, kMaxGameIndex, options.onlyGame)) return false;
        } else if (arg == "--seed") {
            if (!value(text)) return false;
            // The seed uses the full 64-bit range, which the int helper above cannot hold.
            if (!datafile::parseWhole(text, options.seed)) {
                error = "--seed takes a whole number 0 to 18446744073709551615, not " + quote(text);
                return false;
            }
        } else if (arg == "--bot") {
            if (!value(text)) return false;
            if (!parseBotName(text, options.bot)) {
                error = "--bot takes greedy or random, not " + quote(text);
                return false;
            }
        } else if (arg == "--continues") {
            if (!number(0, kMaxContinues, options.continues)) return false;
        } else if (arg == "--jobs") {
            if (!number(1, kMaxJobs, options.jobs)) return false;
        } else if (arg == "--max-seconds") {
            // Read as a whole number first, because the option itself is a double; fractions of a
            // second are not accepted.
            if (!number(1, kMaxSecondsOption, n)) return false;
            options.maxSeconds = static_cast<double>(n);
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--per-game") {
            options.perGame = true;
        } else if (arg == "--profile-on-disk") {
            options.profileOnDisk = true;
        } else if (arg == "--trace" || arg == "--replay" || arg == "--level-file" || arg == "--resources") {
            if (!value(text)) return false;
            // An empty path means "not given" to the rest of the program: with an empty --replay
            // it would go on to simulate, and an empty --trace would write nothing, both without a
            // word.
            if (text.empty()) {
                error = arg + " needs a non-empty value";
                return false;
            }
            // The four path options share their checks, and this picks the field to fill. The last
            // case stands for --resources, so a new option added to the condition above needs its
            // own case here.
            std::string& into = arg == "--trace"        ? options.traceFile
                                : arg == "--replay"     ? options.replayFile
                                : arg == "--level-file" ? options.levelFile
                                                        : options.resources;
            into = text;
        } else if (arg.rfind("-", 0) == 0) {
            // Reached only when no known name matched, so an option missing from the chain above
            // ends up here.
            error = "unknown option " + datafile::clipped(arg);
            return false;
        } else {
            error = "unexpected argument " + quote(arg);
            return false;
        }
    }
    // Checked after the loop so that --per-game may stand before --json as well as after it.
    if (options.perGame && !options.json) {
        error = "--per-game needs --json";
        return false;
    }
    return true;
}

// Lists every game of a level before the next level. Levels 3 and 5 with two games give (3, 0),
// (3, 1), (5, 0), (5, 1); with --game 7 they give (3, 7), (5, 7).
std::vector<GameSpec> gameSpecs(const SimOptions& options) {
    std::vector<GameSpec> specs;
    for (int level : options.levels) {
        const int first = options.onlyGame >= 0 ? options.onlyGame : 0;
        // A single game is not held against the number of games, so --game 500 works with the
        // default of 100.
        const int last = options.onlyGame >= 0 ? options.onlyGame : options.games - 1;
        for (int game = first; game <= last; ++game) {
            // The seed is made from the run's seed, the level and the game number, not from the
            // place in the list, so a game played alone is the same one as in the full run.
            GameSpec spec = makeGameSpec(options.seed, level, game);
            spec.bot = options.bot;
            spec.continues = options.continues;
            spec.maxSeconds = options.maxSeconds;
            specs.push_back(spec);
        }
    }
    return specs;
}

std::string usageText() {
    // Fixed text: the limits and defaults in it do not follow the constants in the code, so a
    // change to the level count, the continues or a default has to be made here too.
    return "usage: pellmoor-sim --levels 1-10 [--games 100] [--seed 1] [--bot greedy|random]\n"
           "                    [--continues N] [--jobs N] [--json [--per-game]] [--max-seconds 900]\n"
           "                    [--game K] [--trace FILE] [--level-file FILE] [--resources DIR]\n"
           "                    [--profile-on-disk]\n"
           "       pellmoor-sim --replay FILE\n"
           "\n"
           "Plays levels headless through the real battle scene, with a bot's touches, as fast as\n"
           "the machine allows, and prints per level: games, wins, win rate with its 95 % interval,\n"
           "stars 0/1/2/3, mean moves used and left (won games), score, turns and enemy waves\n"
           "reached. The same arguments print the same output byte for byte, whatever --jobs is;\n"
           "the simulated-to-real time ratios (processor and wall-clock time) go to stderr.\n"
           "\n"
           "  --levels LIST      level ids 1..52: \"3\", \"1-10\", \"1,4,7-9\"\n"
           "  --games N          games a level (default 100)\n"
           "  --game K           only game K (from 0) of each level, with the seed it has in the full run\n"
           "  --seed S           seed of the run; each game's seed comes from (S, level, game)\n"
           "  --bot NAME         greedy (best immediate outcome, the default) or random (any legal swap)\n"
           "  --continues N      take up to N continues (0..3) when the limit runs out (default 0)\n"
           "  --jobs N           games at once, in N worker processes that each play game after game\n"
           "                     (default 1: one game after another in this process)\n"
           "  --json             JSON lines instead of the table (timing as JSON lines on stderr)\n"
           "  --per-game         with --json, first one JSON line per game, in level and game order\n"
           "  --max-seconds S    simulated seconds a game may take to reach a result window before it\n"
           "                     is reported as stuck (default 900)\n"
           "  --trace FILE       write every touch of every game with its frame, and its end state\n"
           "  --replay FILE      play a trace back touch for touch and check each game's end state\n"
           "  --level-file FILE  play this level text (C-P.txt) or level file (map_C-P.dat) instead\n"
           "                     of the shipped level C-P; --levels defaults to that level\n"
           "  --resources DIR    the Resources folder (default: the source tree's)\n"
           "  --profile-on-disk  save the player's profile to a temporary folder, crash-safe as the\n"
           "                     game does, instead of keeping it in memory (slower; same games)\n"
           "\n"
           "Exit status: 0 when every game reached a result window cleanly; 2 for bad arguments,\n"
           "a level file or trace that cannot be used, a data file of the game missing or unreadable\n"
           "under --resources, or a game that was stuck or left something behind (each said on\n"
           "stderr); 3 when a replay differs. Stopped by SIGINT or SIGTERM, it removes its\n"
           "temporary folders first.\n";
}

// Measures sorviken-convert on a large mixed text against the tools people
// use today: GNU tr mapping bytes through a table (the speed a byte filter
// can have at best), and the pipeline iconv | tr | iconv that converts UTF-8
// by way of Windows-1251. The commands run in turn, round after round, so a
// busy machine slows them all alike; medians and ratios are printed, with
// each program's peak resident memory. The ratios are also printed for each
// command's fastest round against tr's fastest, which a shared machine
// disturbs least, and cat shows what reading and writing the text costs
// alone. The layout pairs of --layouts run beside the designed pair: a
// built-in one and one read from xkeyboard-config at start, each against
// --eng-rus in the same rounds.
//
//   cli_benchmark [--size MB] [--rounds N] [--program PATH]

#include "BuiltInLayouts.h"
#include "Direction.h"
#include "Implementations.h"
#include "LayoutConversion.h"
#include "Median.h"
#include "MixedText.h"
#include "Utf8Conversion.h"
#include "WalkToWindows1251Bytes.h"
#include "XkbLayouts.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using sorviken::Direction;
using sorviken::bench::median;

struct Command {
    std::string name;
    std::vector<std::vector<std::string>> stages; // a pipeline of one or more programs
    std::string input;                            // the file on standard input
};

struct Measurement {
    double seconds = 0;
    long peakKilobytes = 0;
};

// The directory of the generated files, removed however the benchmark ends.
std::filesystem::path scratchDirectory;

void removeScratchDirectory() {
    if (!scratchDirectory.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratchDirectory, ignored);
    }
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "cli_benchmark: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

// A process's peak memory as the kernel counts it (ru_maxrss) includes what
// its parent held when it forked, so each program is started by GNU time,
// which is small, and its figure is read from there. Without GNU time the
// figure from wait4 is printed, which may include the benchmark's own.
const char* const kGnuTime = "/usr/bin/time";

class Runner {
public:
    explicit Runner(std::filesystem::path scratch)
        : scratch_(std::move(scratch)), haveGnuTime_(access(kGnuTime, X_OK) == 0) {}

    bool haveGnuTime() const { return haveGnuTime_; }

    // Runs the stages connected by pipes, from the input file to /dev/null.
    Measurement run(const Command& command) const {
        const auto start = std::chrono::steady_clock::now();
        std::vector<pid_t> children;
        int previousRead = open(command.input.c_str(), O_RDONLY | O_CLOEXEC);
        if (previousRead < 0)
            fail(command.input);
        for (std::size_t i = 0; i < command.stages.size(); ++i) {
            const bool last = i + 1 == command.stages.size();
            int pipeEnds[2] = {-1, -1};
            if (!last && pipe2(pipeEnds, O_CLOEXEC) != 0)
                fail("pipe");
            const int out = last ? open("/dev/null", O_WRONLY | O_CLOEXEC) : pipeEnds[1];
            std::vector<std::string> arguments;
            if (haveGnuTime_) {
                arguments = {kGnuTime, "--quiet", "-f", "%M", "-o", peakFile(i).string()};
            }
            arguments.insert(arguments.end(), command.stages[i].begin(), command.stages[i].end());
            children.push_back(start_(arguments, previousRead, out));
            close(previousRead);
            close(out);
            previousRead = pipeEnds[0];
        }

        Measurement m;
        for (std::size_t i = 0; i < children.size(); ++i) {
            int status = 0;
            rusage usage{};
            if (wait4(children[i], &status, 0, &usage) != children[i])
                fail("wait4");
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::fprintf(stderr, "cli_benchmark: %s failed\n", command.name.c_str());
                std::exit(1);
            }
            m.peakKilobytes =
                std::max(m.peakKilobytes, haveGnuTime_ ? readPeak(i) : usage.ru_maxrss);
        }
        m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return m;
    }

private:
    static pid_t start_(const std::vector<std::string>& arguments, int in, int out) {
        const pid_t child = fork();
        if (child < 0)
            fail("fork");
        if (child == 0) {
            dup2(in, STDIN_FILENO);
            dup2(out, STDOUT_FILENO);
            std::vector<char*> argv;
            for (const auto& a : arguments)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            std::fprintf(stderr, "cli_benchmark: cannot run %s: %s\n", argv[0],
                         std::strerror(errno));
            _exit(127);
        }
        return child;
    }

    std::filesystem::path peakFile(std::size_t stage) const {
        return scratch_ / ("peak-" + std::to_string(stage));
    }

    long readPeak(std::size_t stage) const {
        std::ifstream in(peakFile(stage));
        long kilobytes = 0;
        in >> kilobytes;
        return kilobytes;
    }

    std::filesystem::path scratch_;
    bool haveGnuTime_;
};

// The processor's model as the system names it, with its family and model
// numbers: the same instruction set can run at very different speeds, as
// where one processor splits each 256-bit operation into two and another
// does not, so the figures say where they were measured.
std::string processorModel() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string name, family, model;
    const auto valueOf = [](const std::string& line) {
        const std::size_t colon = line.find(':');
        const std::size_t start =
            colon == std::string::npos ? colon : line.find_first_not_of(' ', colon + 1);
        return start == std::string::npos ? std::string() : line.substr(start);
    };
    for (std::string line; std::getline(cpuinfo, line) && line != "";) {
        if (line.starts_with("model name")) {
            name = valueOf(line);
        } else if (line.starts_with("cpu family")) {
            family = valueOf(line);
        } else if (line.starts_with("model\t")) {
            model = valueOf(line);
        }
    }
    if (name.empty()) {
        return "unknown";
    }
    return family.empty() ? name : name + " (family " + family + ", model " + model + ")";
}

// tr's sets for the pipeline: the Latin letters, small and capital, and what
// they become in English to Russian direction, as Windows-1251 bytes.
std::pair<std::string, std::string> trLetterSets() {
    std::string from;
    std::string to;
    for (char c = 'a'; c <= 'z'; ++c)
        from += c;
    for (char c = 'A'; c <= 'Z'; ++c)
        from += c;
    for (unsigned char c : from)
        to += static_cast<char>(sorviken::byteTable(Direction::EngRus)[c]);
    return {from, to};
}

// The core alone, in this process: the file read in the program's chunks
// and converted through the given implementation, nothing written. Shows
// what a processor without this one's widest vectors gets. Seconds, median
// of the rounds.
double coreSeconds(const std::string& file, Direction direction,
                   const sorviken::Implementation& implementation, int rounds) {
    constexpr std::size_t kChunk = 64 * 1024;
    std::vector<char> input(kChunk);
    std::vector<char> output(sorviken::Utf8Converter::outputCapacity(kChunk));
    std::vector<double> seconds;
    for (int round = 0; round < rounds; ++round) {
        const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            fail(file);
        const auto start = std::chrono::steady_clock::now();
        sorviken::Utf8Converter converter(direction, implementation);
        std::size_t written = 0;
        for (ssize_t got; (got = read(fd, input.data(), input.size())) > 0;) {
            written +=
                converter.convert({input.data(), static_cast<std::size_t>(got)}, output.data());
        }
        written += converter.finish(output.data());
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        close(fd);
        if (written == 0)
            fail("nothing converted");
    }
    return median(seconds);
}

// The same for a layout pair's stream, which has one implementation.
double layoutCoreSeconds(const std::string& file, const sorviken::LayoutPair& pair, int rounds) {
    constexpr std::size_t kChunk = 64 * 1024;
    std::vector<char> input(kChunk);
    std::vector<char> output(sorviken::LayoutUtf8Converter::outputCapacity(kChunk));
    std::vector<double> seconds;
    for (int round = 0; round < rounds; ++round) {
        const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            fail(file);
        const auto start = std::chrono::steady_clock::now();
        // The tables are built when the pair is chosen, as the program does.
        const sorviken::LayoutTables tables(pair);
        sorviken::LayoutUtf8Converter converter(tables);
        std::size_t written = 0;
        for (ssize_t got; (got = read(fd, input.data(), input.size())) > 0;) {
            written +=
                converter.convert({input.data(), static_cast<std::size_t>(got)}, output.data());
        }
        written += converter.finish(output.data());
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        close(fd);
        if (written == 0)
            fail("nothing converted");
    }
    return median(seconds);
}

// Whether the program takes --layouts: an older one, measured with
// --program for a comparison, does not, and is measured without them.
bool knowsLayouts(const std::string& program) {
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(program.c_str(), program.c_str(), "--layouts", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void writeWindows1251Copy(const std::string& from, const std::string& to) {
    const pid_t child = fork();
    if (child == 0) {
        const int in = open(from.c_str(), O_RDONLY);
        const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        execlp("iconv", "iconv", "-f", "utf-8", "-t", "cp1251", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "cli_benchmark: iconv could not write the Windows-1251 copy\n");
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::size_t megabytes = 100;
    int rounds = 5;
    std::string program = SORVIKEN_CONVERT_PROGRAM;
    for (int i = 1; i < argc; i += 2) {
        const std::string option = argv[i];
        const bool valued = i + 1 < argc;
        if (option == "--size" && valued) {
            megabytes = std::stoul(argv[i + 1]);
        } else if (option == "--rounds" && valued) {
            rounds = std::max(1, std::stoi(argv[i + 1]));
        } else if (option == "--program" && valued) {
            program = argv[i + 1];
        } else {
            std::fprintf(stderr, "usage: %s [--size MB] [--rounds N] [--program PATH]\n", argv[0]);
            return 2;
        }
    }

    std::string directory =
        (std::filesystem::temp_directory_path() / "cli-benchmark-XXXXXX").string();
    if (mkdtemp(directory.data()) == nullptr)
        fail("mkdtemp");
    const std::filesystem::path scratch = directory;
    scratchDirectory = scratch;
    std::atexit(removeScratchDirectory);
    const auto utf8File = (scratch / "mixed-utf8.txt").string();
    const auto cp1251File = (scratch / "mixed-cp1251.txt").string();

    std::printf("Generating %zu MB of mixed text in %s ...\n", megabytes, directory.c_str());
    std::size_t textSize = 0;
    {
        std::ofstream out(utf8File, std::ios::binary);
        // About every ten megabytes, a line of a megabyte.
        textSize = sorviken::bench::writeMixedText(megabytes * 1000 * 1000, out,
                                                   {.longLineEvery = 10 << 20});
        if (!out.flush())
            fail(utf8File);
    }
    writeWindows1251Copy(utf8File, cp1251File);

    const auto [trFrom, trTo] = trLetterSets();
    std::vector<Command> commands = {
        {"sorviken-convert --eng-rus", {{program, "--eng-rus"}}, utf8File},
        {"sorviken-convert --rus-eng", {{program, "--rus-eng"}}, utf8File},
        {"sorviken-convert --full", {{program, "--full"}}, utf8File},
        {"tr a-z A-Z", {{"tr", "a-z", "A-Z"}}, utf8File},
        {"cat", {{"cat"}}, utf8File},
        {"iconv | tr | iconv",
         {{"iconv", "-f", "utf-8", "-t", "cp1251"},
          {"tr", trFrom, trTo},
          {"iconv", "-f", "cp1251", "-t", "utf-8"}},
         utf8File},
        {"sorviken-convert --eng-rus --encoding windows-1251",
         {{program, "--eng-rus", "--encoding", "windows-1251"}},
         cp1251File},
        {"tr a-z A-Z, on the Windows-1251 copy", {{"tr", "a-z", "A-Z"}}, cp1251File},
    };
    const std::vector<Command> layoutCommands = {
        {"sorviken-convert --layouts us,ua (built in)",
         {{program, "--layouts", "us,ua"}},
         utf8File},
        {"sorviken-convert --layouts ua,us (built in)",
         {{program, "--layouts", "ua,us"}},
         utf8File},
        {"sorviken-convert --layouts us,de (read at start)",
         {{program, "--layouts", "us,de"}},
         utf8File},
        {"sorviken-convert --layouts ru,us (read at start)",
         {{program, "--layouts", "ru,us"}},
         utf8File},
    };
    constexpr std::size_t kEngRus = 0;
    constexpr std::size_t kTr = 3;
    constexpr std::size_t kCat = 4;
    constexpr std::size_t kPipeline = 5;
    constexpr std::size_t kTrOnWindows1251 = 7;
    constexpr std::size_t kFirstLayoutPair = 8;
    const bool layouts = knowsLayouts(program);
    if (layouts) {
        commands.insert(commands.end(), layoutCommands.begin(), layoutCommands.end());
    } else {
        std::printf("%s takes no --layouts: measured without them.\n", program.c_str());
    }

    const Runner runner(scratch);
    std::vector<std::vector<double>> seconds(commands.size());
    std::vector<long> peak(commands.size(), 0);
    for (int round = 1; round <= rounds; ++round) {
        std::printf("Round %d of %d\n", round, rounds);
        std::fflush(stdout);
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const Measurement m = runner.run(commands[i]);
            seconds[i].push_back(m.seconds);
            peak[i] = std::max(peak[i], m.peakKilobytes);
        }
    }

    const double megabytesIn = static_cast<double>(textSize) / 1e6;
    const double pipeline = median(seconds[kPipeline]);
    std::printf("\n%.0f MB of mixed UTF-8 text, median of %d rounds:\n\n", megabytesIn, rounds);
    std::printf("%-52s %8s %7s %11s %7s %8s %7s %8s %12s\n", "command", "seconds", "MB/s",
                "peak RSS", "vs tr", "fastest", "vs cat", "fastest", "vs pipeline");
    const auto fastest = [](const std::vector<double>& values) {
        return *std::min_element(values.begin(), values.end());
    };
    const double cat = median(seconds[kCat]);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const std::size_t trIndex = commands[i].input == utf8File ? kTr : kTrOnWindows1251;
        const double tr = median(seconds[trIndex]);
        const double s = median(seconds[i]);
        std::printf("%-52s %8.3f %7.0f %8.1f MB %7.2f %8.2f %7.2f %8.2f %11.1fx\n",
                    commands[i].name.c_str(), s, megabytesIn / s,
                    static_cast<double>(peak[i]) / 1024, s / tr,
                    fastest(seconds[i]) / fastest(seconds[trIndex]), s / cat,
                    fastest(seconds[i]) / fastest(seconds[kCat]), pipeline / s);
    }
    std::printf("\nvs tr: time / time of tr a-z A-Z on the same file, medians (goal: at most\n"
                "0.80 with AVX2, at most 0.45 with AVX-512); fastest: the same for the\n"
                "fastest round of each.\n"
                "vs cat: time / time of cat, the floor: reading and writing the text\n"
                "without converting it (goal: at most 2.5 with AVX-512).\n"
                "peak RSS: goal under 4 MB.\n"
                "vs pipeline: times faster than iconv | tr | iconv (goal: at least 10x).\n"
                "MB/s: megabytes of the UTF-8 text per second, also for the Windows-1251 runs.\n");
    if (layouts) {
        std::printf("\nThe layout pairs against the designed pair's --eng-rus, in the same "
                    "rounds\n(goal: at least 1000 MB/s for a pair read at start):\n\n");
        std::printf("%-52s %7s %14s %8s\n", "command", "MB/s", "vs --eng-rus", "fastest");
    }
    for (std::size_t i = kFirstLayoutPair; i < commands.size(); ++i) {
        const double s = median(seconds[i]);
        std::printf("%-52s %7.0f %14.2f %8.2f\n", commands[i].name.c_str(), megabytesIn / s,
                    s / median(seconds[kEngRus]), fastest(seconds[i]) / fastest(seconds[kEngRus]));
    }
    if (layouts) {
        std::printf("vs --eng-rus: time / time of --eng-rus, medians; fastest: of the fastest "
                    "rounds.\n");
    }
    std::printf("\nThe core alone (read and convert in this process, no output), MB/s:\n\n");
    std::printf("%-12s", "direction");
    for (const sorviken::Implementation& i : sorviken::implementations()) {
        std::printf(" %14s", i.name);
    }
    std::printf("\n");
    const std::pair<const char*, Direction> directions[] = {{"--eng-rus", Direction::EngRus},
                                                            {"--rus-eng", Direction::RusEng},
                                                            {"--full", Direction::Full}};
    for (const auto& [name, direction] : directions) {
        std::printf("%-12s", name);
        for (const sorviken::Implementation& i : sorviken::implementations()) {
            if (i.supported()) {
                std::printf(" %14.0f", megabytesIn / coreSeconds(utf8File, direction, i, rounds));
            } else {
                std::printf(" %14s", "-");
            }
        }
        std::printf("\n");
    }
    std::printf("\nThe layout pairs' core alone, in this process, MB/s (one implementation):\n\n");
    std::vector<sorviken::LayoutPair> pairs = {*sorviken::builtInLayoutPair("us", "ua"),
                                               *sorviken::builtInLayoutPair("ua", "us")};
    for (const char* other : {"de", "ru"}) {
        auto reading = sorviken::xkb::readLayoutPair(other[0] == 'r' ? other : "us",
                                                     other[0] == 'r' ? "us" : other);
        if (reading.pair) {
            pairs.push_back(*reading.pair);
        } else {
            std::printf("(no %s: %s)\n", other, reading.error.c_str());
        }
    }
    const double designed = megabytesIn / coreSeconds(utf8File, Direction::EngRus,
                                                      sorviken::implementationInUse(), rounds);
    for (const sorviken::LayoutPair& pair : pairs) {
        const double speed = megabytesIn / layoutCoreSeconds(utf8File, pair, rounds);
        std::printf("--layouts %-8s %8.0f   (%.2f of --eng-rus through %s, %.0f MB/s)\n",
                    pair.spelling().c_str(), speed, speed / designed,
                    sorviken::implementationInUse().name, designed);
    }
    std::printf("\nsorviken-convert converts through %s on this processor%s.\n",
                sorviken::implementationInUse().name,
                sorviken::implementations()[0].supported()
                    ? ""
                    : (std::string(" (no ") + sorviken::implementations()[0].needs + " for " +
                       sorviken::implementations()[0].name + ")")
                          .c_str());
    std::printf("Processor: %s.\n", processorModel().c_str());
    if (!runner.haveGnuTime()) {
        std::printf("Peak RSS from wait4, without %s: it may include the benchmark's own.\n",
                    kGnuTime);
    }

    return 0;
}

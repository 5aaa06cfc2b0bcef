// grostan-data's command line, callable in-process so the tests run it without a process per case.

#include <exception>
#include <ostream>

#include "tool.h"

namespace grostan::data {

namespace {

// The same text serves help, which prints it on `out`, and every usage failure, which prints it on
// `err`.
constexpr const char* kUsage =
    "usage:\n"
    "  grostan-data list FILE          one line per picture or sound\n"
    "  grostan-data unpack FILE DIR    every item as PNG or WAV, plus DIR/manifest.txt\n"
    "  grostan-data pack DIR FILE      the reverse of unpack\n"
    "  grostan-data sheet FILE OUT.png all pictures with their names on one sheet\n"
    "FILE is a picture collection (Data/Graphic.dxg) or a sound collection (Data/Music.dxw).\n";

}  // namespace

int RunDataTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsage;
        // Exit codes: 2 for a missing or wrong command or bad arguments, 1 for any other exception
        // a subcommand throws, and 0 for help.
        return 2;
    }
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    try {
        if (command == "list") return List(rest, out);
        if (command == "unpack") return Unpack(rest, out);
        if (command == "pack") return Pack(rest, out);
        if (command == "sheet") return Sheet(rest, out);
        if (command == "help" || command == "--help" || command == "-h") {
            out << kUsage;
            return 0;
        }
        err << "grostan-data: unknown command '" << command << "'\n" << kUsage;
        return 2;
    } catch (const UsageError&) {
        err << "grostan-data: wrong arguments for '" << command << "'\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        err << "grostan-data: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace grostan::data

#include "help_text.h"

namespace {

constexpr const char* kHelp =
    "Usage: z8x33-cli [OPTION]... FILE...\n"
    "Scramble each FILE into a twin beside it, or restore a scrambled FILE:\n"
    "a.txt becomes a.txt.z8x, and a.txt.z8x becomes a.txt again. The source is\n"
    "never changed.\n"
    "\n"
    "  -s, --scramble    scramble every FILE, whatever its name\n"
    "  -d, --restore     restore every FILE, whatever its name\n"
    "  -c, --stdout      write to standard output; no file is written\n"
    "  -f, --force       replace files that already exist\n"
    "  -r, --recursive   do every file under the folders given\n"
    "  -q, --quiet       show no progress line and no notes\n"
    "  -h, --help        show this help and exit\n"
    "  -V, --version     show the version and exit\n"
    "\n"
    "Without -s or -d, a name that ends in z8x (any letter case) is restored to\n"
    "the name without its last four characters, and any other name is scrambled\n"
    "to the name followed by .z8x. -s on a.z8x writes a.z8x.z8x; -d on a name\n"
    "that does not end in z8x is refused, as there is no name to restore it to,\n"
    "unless the output goes to standard output (-c).\n"
    "\n"
    "A file that already exists is not replaced: it is named and left as it is,\n"
    "unless -f is given, or you answer y when asked (you are asked when standard\n"
    "input and standard error are both terminals). A file is replaced only once\n"
    "every byte of its new content went through.\n"
    "\n"
    "A FILE of - is standard input; it needs -s or -d and goes to standard output.\n"
    "With -c, files scrambled to standard output form one stream, the scramble of\n"
    "their concatenation, so that 'z8x33-cli -d -' gives back exactly what cat\n"
    "would; files restored to standard output are each restored from their own\n"
    "start, so that 'z8x33-cli -dc a.z8x b.z8x' gives what 'cat a b' would. With\n"
    "-c or -, a pipe, FIFO or character device may be the input.\n"
    "\n"
    "With -r, a link met inside a folder is left out with a note (a link named on\n"
    "the command line is followed); FIFOs, sockets, devices and broken links are\n"
    "named as failures.\n"
    "\n"
    "A file that cannot be done is named on standard error with the reason, and\n"
    "the run goes on with the next one. Exit status: 0 when every file was done,\n"
    "1 when any was not, 2 for a usage error.\n"
    "\n"
    "Examples:\n"
    "  z8x33-cli report.docx               writes report.docx.z8x\n"
    "  z8x33-cli report.docx.z8x           writes report.docx\n"
    "  z8x33-cli -r photos/                every file under photos/, each by name\n"
    "  z8x33-cli -dc notes.txt.z8x | less  restores to standard output\n"
    "  tar c dir | z8x33-cli -s - > dir.tar.z8x\n"
    "  z8x33-cli -d - < dir.tar.z8x | tar x\n";

}  // namespace

std::string HelpText() { return kHelp; }

std::string VersionText() { return std::string("z8x33-cli ") + Z8X_VERSION + "\n"; }

// morvane-idl: writes the library's type information as IDL text, to the file named
// on the command line or to standard output.

#include <fstream>
#include <iostream>

#include "library/IdlExport.h"
#include "library/TypeInfo.h"

int main(int argc, char** argv) {
    const std::string idl = morvane::typeinfo::ExportIdl(morvane::typeinfo::Library());
    if (argc < 2) {
        std::cout << idl;
        return std::cout ? 0 : 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << idl;
    out.close();
    if (!out) {
        std::cerr << "morvane-idl: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}

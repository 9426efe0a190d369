// trilune-make-package: writes a cabinet package.
//   trilune-make-package OUT.cab SETUP.xml [NAME=HOSTFILE | NAME=program:HOSTBINARY]...
// SETUP.xml goes in as _setup.xml; each NAME is a file of the cabinet, with
// the bytes of HOSTFILE, or for a program a stub naming the built binary
// (as programs on the device are). The document is read first, so that a
// package the installer would refuse is not made.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "device/packages/cabinet.h"
#include "device/files/device_files.h"
#include "device/packages/setup_document.h"

namespace {

bool ReadHostFile(const std::string& path, std::vector<std::uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "trilune-make-package: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Fail("usage: trilune-make-package OUT.cab SETUP.xml [NAME=HOSTFILE | NAME=program:BINARY]...");
    std::vector<CabinetFile> files(1);
    files[0].name = "_setup.xml";
    if (!ReadHostFile(argv[2], &files[0].bytes)) return Fail(std::string("cannot read ") + argv[2]);
    std::string error;
    if (!ReadSetupDocument(std::string(files[0].bytes.begin(), files[0].bytes.end()), &error)) return Fail(error);
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        auto equals = arg.find('=');
        if (equals == std::string::npos || equals == 0) return Fail("bad file: " + arg);
        CabinetFile file;
        file.name = arg.substr(0, equals);
        std::string source = arg.substr(equals + 1);
        if (source.rfind("program:", 0) == 0) {
            std::string stub = ProgramStubText(source.substr(8));
            file.bytes.assign(stub.begin(), stub.end());
        } else if (!ReadHostFile(source, &file.bytes)) {
            return Fail("cannot read " + source);
        }
        files.push_back(std::move(file));
    }
    if (!WriteCabinet(argv[1], files, &error)) return Fail(error);
    return 0;
}

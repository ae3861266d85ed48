// morvane-register: registers a server library into a registry store, or removes its
// registration, through the library's own entry points.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "library/loader/LoadedServer.h"

int main(int argc, char** argv) {
    CLI::App app{
        "Registers a Morvane server library (its classes, ProgIDs and type library) into a "
        "registry store, or removes that registration.",
        "morvane-register"};
    std::filesystem::path library;
    std::filesystem::path store;
    bool unregister = false;
    app.add_option("library", library, "the server library, e.g. /usr/lib/.../libmorvane.so.1")
        ->required()
        ->check(CLI::ExistingFile);
    app.add_option("store", store, "the registry store (a JSON file; made when missing)")
        ->required();
    app.add_flag("-u,--unregister", unregister, "remove the library's registration instead");
    CLI11_PARSE(app, argc, argv);

    try {
        // The store records the library by absolute path; the store is named the same way.
        const auto server = morvane::loader::LoadedServer::Load(std::filesystem::absolute(library));
        const std::filesystem::path where = std::filesystem::absolute(store);
        if (unregister) {
            server->Unregister(where);
        } else {
            server->Register(where);
        }
        return 0;
    } catch (const std::exception& error) {
        // The library's own text, or the store's, names what went wrong.
        std::cerr << "morvane-register: " << error.what() << "\n";
        return 1;
    }
}

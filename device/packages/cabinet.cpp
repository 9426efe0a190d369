/*
 * Reads and writes cabinets through libgcab, holding each file's bytes in memory. ReadCabinet
 * loads the cabinet, extracts it to a scratch folder, then walks the cabinet's entries and reads
 * each extracted file back, so the result keeps the cabinet's order. WriteCabinet puts the files
 * into one compressed folder and writes that out. Failures go through Fail, and the scratch folder
 * is removed on return.
 */
#include "device/packages/cabinet.h"

#include <libgcab.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

template <typename T>
struct GObjectFree {
    void operator()(T* object) const {
        if (object) g_object_unref(object);
    }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectFree<T>>;

// Takes over `gerror` and frees it, so the caller must not use it afterwards. It returns false so
// that a bool function can return the call directly; ReadCabinet drops that value with a comma and
// returns nothing instead.
bool Fail(std::string* error, const std::string& what, GError* gerror) {
    if (error) *error = what + (gerror ? std::string(": ") + gerror->message : std::string());
    if (gerror) g_error_free(gerror);
    return false;
}

// A folder of our own for the extracted files, removed with everything in it.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        // mkdtemp fills in the X's in place, so the pattern has to be a writable string. On
        // failure `path` stays empty, which ReadCabinet tests and the destructor respects.
        std::string pattern = (std::filesystem::temp_directory_path() / "trilune-cab-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

std::optional<std::vector<CabinetFile>> ReadCabinet(const std::string& hostPath, std::string* error) {
    GError* gerror = nullptr;
    GObjectPtr<GFile> file(g_file_new_for_path(hostPath.c_str()));
    GObjectPtr<GFileInputStream> in(g_file_read(file.get(), nullptr, &gerror));
    if (!in) return Fail(error, "cannot read " + hostPath, gerror), std::nullopt;
    GObjectPtr<GCabCabinet> cabinet(gcab_cabinet_new());
    if (!gcab_cabinet_load(cabinet.get(), G_INPUT_STREAM(in.get()), nullptr, &gerror)) {
        return Fail(error, "not a cabinet", gerror), std::nullopt;
    }
    ScratchFolder scratch;
    if (scratch.path.empty()) return Fail(error, "no scratch folder", nullptr), std::nullopt;
    GObjectPtr<GFile> target(g_file_new_for_path(scratch.path.c_str()));
    // Only the names the cabinet gives, flat: a name with a folder in it
    // could write outside the scratch folder.
    bool flat = true;
    // Captures nothing, so that it converts to the C callback; `flat` comes in through `data`.
    // Returning false just skips the entry, so the flag is what lets ReadCabinet refuse the whole
    // cabinet afterwards, for a name such as "a/b.txt".
    auto keepFlat = [](GCabFile* entry, gpointer data) -> gboolean {
        std::string name = gcab_file_get_name(entry);
        bool ok = !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
        if (!ok) *static_cast<bool*>(data) = false;
        return ok;
    };
    if (!gcab_cabinet_extract_simple(cabinet.get(), target.get(), keepFlat, &flat, nullptr, &gerror)) {
        return Fail(error, "damaged cabinet", gerror), std::nullopt;
    }
    if (!flat) return Fail(error, "damaged cabinet: a file name with a folder", nullptr), std::nullopt;

    std::vector<CabinetFile> files;
    GPtrArray* folders = gcab_cabinet_get_folders(cabinet.get());
    for (guint i = 0; i < folders->len; ++i) {
        auto* folder = static_cast<GCabFolder*>(g_ptr_array_index(folders, i));
        // The list cells are ours to free, on the early return as well; the files in them still
        // belong to the folder.
        GSList* entries = gcab_folder_get_files(folder);
        for (GSList* at = entries; at; at = at->next) {
            CabinetFile read;
            read.name = gcab_file_get_name(static_cast<GCabFile*>(at->data));
            std::ifstream bytes(scratch.path + "/" + read.name, std::ios::binary);
            if (!bytes) {
                g_slist_free(entries);
                return Fail(error, "damaged cabinet: " + read.name + " missing", nullptr), std::nullopt;
            }
            read.bytes.assign(std::istreambuf_iterator<char>(bytes), std::istreambuf_iterator<char>());
            files.push_back(std::move(read));
        }
        g_slist_free(entries);
    }
    return files;
}

bool WriteCabinet(const std::string& hostPath, const std::vector<CabinetFile>& files, std::string* error) {
    GError* gerror = nullptr;
    GObjectPtr<GCabCabinet> cabinet(gcab_cabinet_new());
    GCabFolder* folder = gcab_folder_new(GCAB_COMPRESSION_MSZIP);
    for (const CabinetFile& file : files) {
        GBytes* bytes = g_bytes_new(file.bytes.data(), file.bytes.size());
        GObjectPtr<GCabFile> entry(gcab_file_new_with_bytes(file.name.c_str(), bytes));
        // The entry keeps its own reference to the bytes, so ours can go at once.
        g_bytes_unref(bytes);
        if (!gcab_folder_add_file(folder, entry.get(), FALSE, nullptr, &gerror)) {
            g_object_unref(folder);
            return Fail(error, "cannot add " + file.name, gerror);
        }
    }
    bool added = gcab_cabinet_add_folder(cabinet.get(), folder, &gerror);
    // The cabinet holds its own reference once the folder is added; ours is dropped by hand on
    // success and failure alike, since `folder` is a plain pointer.
    g_object_unref(folder);
    if (!added) return Fail(error, "cannot make the cabinet", gerror);
    GObjectPtr<GFile> target(g_file_new_for_path(hostPath.c_str()));
    GObjectPtr<GFileOutputStream> out(
        g_file_replace(target.get(), nullptr, FALSE, G_FILE_CREATE_NONE, nullptr, &gerror));
    if (!out) return Fail(error, "cannot write " + hostPath, gerror);
    // Closing is part of the test, because a write error may surface only then and would be lost
    // if the stream were just released.
    if (!gcab_cabinet_write_simple(cabinet.get(), G_OUTPUT_STREAM(out.get()), nullptr, nullptr, nullptr, &gerror) ||
        !g_output_stream_close(G_OUTPUT_STREAM(out.get()), nullptr, &gerror)) {
        return Fail(error, "cannot write " + hostPath, gerror);
    }
    return true;
}

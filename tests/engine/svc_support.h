/*
 * Gives tests a throwaway folder, plain file access and builders for input data made in code
 * instead of kept as fixtures. The PNG builder stacks small helpers: put32 writes the numbers,
 * chunk frames and checksums the data, and makePng joins the chunks around zlib-compressed rows.
 * The compression, base64 and property-list helpers each return a finished value, so a test can
 * feed one into the next. Apart from TempDir, which owns a folder on disk, and Plist, which
 * gathers text, nothing here keeps state between calls.
 */
#pragma once
// Helpers for the engine-service tests: temporary folders, small real PNG
// files, gzip and base64 encoders, and property-list text.
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace svc {

/// A fresh folder under the system's temporary directory, removed with the object.
class TempDir {
public:
    TempDir() {
        // mkdtemp needs the six X at the end and a writable buffer: it overwrites them in place
        // with the unique part, so pattern holds the real path afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "mmc-svc-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        m_path = pattern;
    }
    ~TempDir() {
        // The error_code form reports a failed removal without throwing, which matters in a
        // destructor, where an exception would end the program.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    // Not copyable, because two objects with one path would each remove the folder, the first
    // while the other still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Creates missing parent folders first and replaces old contents. The stream closes on return, so
// the next statement in a test can already read the file.
inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void writeFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    writeFile(p, std::string(bytes.begin(), bytes.end()));
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

namespace detail {
// Most significant byte first, as PNG wants it: 768 becomes 00 00 03 00.
inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
// The length counts the data alone, while the checksum covers type and data. That is why start is
// taken after the length is written. An empty chunk is 12 bytes long.
inline void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}
}  // namespace detail

/// A real RGBA PNG of w x h pixels, all of one colour (straight alpha).
inline std::vector<uint8_t> makePng(int w, int h, uint8_t r = 255, uint8_t g = 255, uint8_t b = 255, uint8_t a = 255) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    detail::put32(ihdr, static_cast<uint32_t>(w));
    detail::put32(ihdr, static_cast<uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
    detail::chunk(out, "IHDR", ihdr);
    std::vector<uint8_t> raw;
    // Each row is one filter byte and four bytes per pixel, so a 2 x 2 image gives 18 raw bytes.
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < w; ++x) raw.insert(raw.end(), {r, g, b, a});
    }
    // size goes in as the room available, the worst case for this input, and comes out as the
    // bytes used. Without the resize below, the chunk would carry the unused tail.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(size);
    compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(size);
    detail::chunk(out, "IDAT", packed);
    detail::chunk(out, "IEND", {});
    return out;
}

/// Gzip (windowBits 31) or zlib (15) compression of the bytes.
inline std::vector<uint8_t> deflateBytes(const std::vector<uint8_t>& in, bool gzip = true) {
    z_stream s{};
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
    // The bound is asked for after the stream is set up, so it fits the chosen format. With that
    // much room, a single deflate call with Z_FINISH can complete the output.
    std::vector<uint8_t> out(deflateBound(&s, static_cast<uLong>(in.size())) + 32);
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// Turns three bytes into four characters, padding a short last group with '=': the single byte
// 0x4D gives "TQ==". Lines break only between groups, so a length of 10 breaks after 12
// characters, and 0 means no breaks. A last line that is exactly full also gets its newline.
inline std::string base64(const std::vector<uint8_t>& in, size_t lineLength = 64) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t column = 0;
    for (size_t i = 0; i < in.size(); i += 3) {
        const uint32_t n = (uint32_t{in[i]} << 16) | (i + 1 < in.size() ? uint32_t{in[i + 1]} << 8 : 0) |
                           (i + 2 < in.size() ? uint32_t{in[i + 2]} : 0);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < in.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < in.size() ? kAlphabet[n & 63] : '=';
        column += 4;
        if (lineLength && column >= lineLength) {
            out += '\n';
            column = 0;
        }
    }
    return out;
}

/// Builds the text of a property list, one key at a time.
class Plist {
public:
    Plist& real(const std::string& key, double v) {
        std::ostringstream s;
        // 17 significant digits are enough to read back the same double; the stream's default of 6
        // would round it.
        s.precision(17);
        s << v;
        return raw(key, "<real>" + s.str() + "</real>");
    }
    Plist& integer(const std::string& key, long v) { return raw(key, "<integer>" + std::to_string(v) + "</integer>"); }
    Plist& string(const std::string& key, const std::string& v) { return raw(key, "<string>" + v + "</string>"); }
    // The other adders end here. Key and value go in unescaped, so characters such as & or < must
    // already be written as XML entities. Returning the object lets calls be chained, and entries
    // keep the order of the calls.
    Plist& raw(const std::string& key, const std::string& valueXml) {
        m_body += "\t<key>" + key + "</key>\n\t" + valueXml + "\n";
        return *this;
    }
    std::string text() const {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\">\n<dict>\n" +
               m_body + "</dict>\n</plist>\n";
    }

private:
    std::string m_body;
};

/// Lines of a captured stderr text that are not empty.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

}  // namespace svc

#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <zlib.h>

namespace kavo::testsupport {

// A gzip stream of `pieces` times `pieceSize` zero bytes, about a thousandth
// of that on the wire. One piece is deflated once, with a full flush so its
// output refers to nothing before it and ends on a byte boundary, and then
// repeated: a reply that inflates to gigabytes costs the sender a few KiB.
class GzipZeros {
public:
    GzipZeros(std::size_t pieceSize, std::size_t pieces)
        : pieceSize_(pieceSize)
        , pieces_(pieces) {
        std::string zeros(pieceSize, '\0');
        z_stream z{};
        // Negative window bits: raw deflate; the gzip frame is written here.
        if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) !=
            Z_OK)
            throw std::runtime_error("zlib cannot deflate");
        piece_.resize(deflateBound(&z, pieceSize) + 16);
        z.next_in = reinterpret_cast<Bytef*>(zeros.data());
        z.avail_in = static_cast<uInt>(pieceSize);
        z.next_out = reinterpret_cast<Bytef*>(piece_.data());
        z.avail_out = static_cast<uInt>(piece_.size());
        const int result = deflate(&z, Z_FULL_FLUSH);
        const bool whole = z.avail_in == 0 && z.avail_out > 0;
        piece_.resize(piece_.size() - z.avail_out);
        deflateEnd(&z);
        if (result != Z_OK || !whole) throw std::runtime_error("zlib cannot deflate a piece");

        const uLong pieceCrc =
            crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(pieceSize));
        uLong crc = crc32(0, nullptr, 0);
        for (std::size_t i = 0; i < pieces; ++i)
            crc = crc32_combine(crc, pieceCrc, static_cast<z_off_t>(pieceSize));
        // The last block (final bit, fixed codes, nothing but its end), then
        // the CRC-32 and the size modulo 2^32, least significant byte first.
        end_.assign("\x03\x00", 2);
        appendLittleEndian(static_cast<std::uint32_t>(crc));
        appendLittleEndian(static_cast<std::uint32_t>(inflatedSize()));
    }

    std::size_t inflatedSize() const { return pieceSize_ * pieces_; }
    std::size_t wireSize() const { return sizeof header + piece_.size() * pieces_ + end_.size(); }

    // Hands the stream to `write(const char*, std::size_t) -> bool` a piece
    // at a time; false as soon as `write` refuses.
    template <class Write> bool writeTo(Write&& write) const {
        if (!write(header, sizeof header)) return false;
        for (std::size_t i = 0; i < pieces_; ++i)
            if (!write(piece_.data(), piece_.size())) return false;
        return write(end_.data(), end_.size());
    }

private:
    // Magic, deflate, no flags, no time, no extra flags, Unix.
    static constexpr char header[] = {0x1f, static_cast<char>(0x8b), 8, 0, 0, 0, 0, 0, 0, 3};

    void appendLittleEndian(std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            end_ += static_cast<char>((value >> (8 * i)) & 0xff);
    }

    std::size_t pieceSize_;
    std::size_t pieces_;
    std::string piece_;
    std::string end_;
};

} // namespace kavo::testsupport

#include "ChunkConverter.h"

#include "UserWordsFolder.h"
#include "Windows1251Conversion.h"
#include "Windows1251Text.h"

namespace sorviken::cli {

ChunkConverter::ChunkConverter(const FilterOptions& options, std::size_t maxChunkSize)
    : direction_(options.direction), encoding_(options.encoding), utf8_(options.direction) {
    if (options.layoutPair && !options.automatic) {
        layoutTables_ = std::make_unique<LayoutTables>(*options.layoutPair);
        if (encoding_ == Encoding::Utf8) {
            layoutUtf8_.emplace(*layoutTables_);
            output_.reset(new char[LayoutUtf8Converter::outputCapacity(maxChunkSize)]);
        }
    } else if (options.automatic) {
        if (options.userWords) {
            userWords_ = std::make_unique<const detection::UserWords>(readUserWordsOrWarn());
        }
        if (options.layoutPair) {
            // The caller has made sure that the pair has its languages.
            languagePair_ = std::make_unique<const detection::LanguagePair>(
                detection::LanguagePair::forLayouts(*options.layoutPair).value());
        }
        automatic_.emplace(userWords_.get(),
                           languagePair_ ? *languagePair_ : detection::LanguagePair::designed());
        // A chunk may complete a line held back before it; Cyrillic takes
        // two bytes for one, so the strings grow to that once and stay.
        const std::size_t most = detection::AutomaticStream::kLongestSegment + maxChunkSize;
        automaticOutput_.reserve(2 * most);
        if (encoding_ == Encoding::Windows1251) {
            decoded_.reserve(3 * maxChunkSize);
            judged_.reserve(2 * most);
        }
    } else if (encoding_ == Encoding::Utf8) {
        // Not zeroed: a chunk writes only what it converts to, and the rest
        // of the room, for the worst case, is never touched.
        output_.reset(new char[Utf8Converter::outputCapacity(maxChunkSize)]);
    }
}

std::string_view ChunkConverter::convert(std::span<char> chunk) {
    if (layoutTables_) {
        if (layoutUtf8_) {
            const std::size_t written =
                layoutUtf8_->convert({chunk.data(), chunk.size()}, output_.get());
            return {output_.get(), written};
        }
        const auto& bytes = layoutTables_->windows1251Bytes();
        for (char& byte : chunk) {
            byte = static_cast<char>(bytes[static_cast<unsigned char>(byte)]);
        }
        return {chunk.data(), chunk.size()};
    }
    if (automatic_) {
        return convertAutomatically({chunk.data(), chunk.size()}, false);
    }
    if (encoding_ == Encoding::Windows1251) {
        convertWindows1251(direction_, chunk);
        return {chunk.data(), chunk.size()};
    }
    const std::size_t written = utf8_.convert({chunk.data(), chunk.size()}, output_.get());
    return {output_.get(), written};
}

std::string_view ChunkConverter::finish() {
    if (layoutUtf8_) {
        return {output_.get(), layoutUtf8_->finish(output_.get())};
    }
    if (layoutTables_) {
        return {};
    }
    if (automatic_) {
        return convertAutomatically({}, true);
    }
    if (encoding_ == Encoding::Windows1251) {
        return {};
    }
    const std::size_t written = utf8_.finish(output_.get());
    return {output_.get(), written};
}

std::string_view ChunkConverter::convertAutomatically(std::string_view chunk, bool last) {
    automaticOutput_.clear();
    if (encoding_ == Encoding::Utf8) {
        automatic_->convert(chunk, automaticOutput_);
        if (last) {
            automatic_->finish(automaticOutput_);
        }
        return automaticOutput_;
    }
    // Windows-1251: each byte is one character, so a chunk is decoded
    // whole, and the stream gives back whole characters.
    decoded_.clear();
    appendWindows1251AsUtf8(chunk, decoded_);
    judged_.clear();
    automatic_->convert(decoded_, judged_);
    if (last) {
        automatic_->finish(judged_);
    }
    appendUtf8AsWindows1251(judged_, automaticOutput_);
    return automaticOutput_;
}

} // namespace sorviken::cli

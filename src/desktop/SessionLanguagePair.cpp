#include "SessionLanguagePair.h"

#include "BuiltInLayouts.h"

#include <string>
#include <string_view>

namespace sorviken::desktop {

namespace {

// "ua" of "ua(winkeys)".
std::string_view baseOf(std::string_view code) {
    return code.substr(0, code.find('('));
}

} // namespace

std::shared_ptr<const detection::LanguagePair>
sessionLanguagePair(const std::optional<SessionLayouts>& session) {
    if (!session) {
        return nullptr;
    }
    bool us = false;
    std::string other;
    for (const SessionLayout& layout : session->layouts) {
        const std::string_view base = baseOf(layout.code);
        if (base == "ru") {
            return nullptr;
        }
        us = us || base == "us";
        if (other.empty() && (base == "ua" || base == "by")) {
            other = std::string(base);
        }
    }
    if (!us || other.empty()) {
        return nullptr;
    }
    const auto layouts = builtInLayoutPair("us", other);
    if (!layouts) {
        return nullptr;
    }
    auto pair = detection::LanguagePair::forLayouts(*layouts);
    return pair ? std::make_shared<const detection::LanguagePair>(std::move(*pair)) : nullptr;
}

} // namespace sorviken::desktop

#include "SessionLanguagePair.h"

#include "BuiltInLayouts.h"

#include <string_view>

namespace sorviken::desktop {

std::shared_ptr<const detection::LanguagePair>
sessionLanguagePair(const std::optional<SessionLayouts>& session) {
    if (!session) {
        return nullptr;
    }
    // The layouts the layout switch goes between, so that the keyboard is
    // left on the layout the text was converted into.
    const auto cyrillic = layoutTyping(LayoutScript::Cyrillic, session->layouts);
    const auto latin = layoutTyping(LayoutScript::Latin, session->layouts);
    if (!cyrillic || !latin || !isUsLayout(session->layouts[*latin])) {
        return nullptr;
    }
    const std::string_view other = cyrillicLayoutOf(session->layouts[*cyrillic]);
    if (other == "ru") {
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

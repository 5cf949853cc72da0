#pragma once

// Which of the session's keyboard layouts a fix leaves active, whatever the
// window system: the one the text was meant for. After a fix into Cyrillic
// that is the session's Russian layout, after one into Latin its US (or
// other Latin) one; for a mixed result, the layout of the last word
// converted. Nothing is switched where the session lacks either layout, so
// that a user with other layouts never finds the keyboard somewhere new.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorviken::desktop {

// One layout as the session lists it: its XKB name where the session gives
// it ("ru", "us(intl)", "ru(phonetic)"), and its description ("Russian",
// "English (US)"), either of which may be empty.
struct SessionLayout {
    std::string code;
    std::string description;
};

// The session's layouts in their order, and which of them is active.
struct SessionLayouts {
    std::vector<SessionLayout> layouts;
    std::size_t active = 0;
};

// The layout that was active before a fix, as the fix is remembered for a
// second press: its place in the list and, so that a list changed since is
// noticed, its name.
struct RememberedLayout {
    std::size_t index = 0;
    std::string name;
};

// A layout's name for RememberedLayout: its code, else its description.
std::string layoutName(const SessionLayout& layout);

// The Cyrillic layout's XKB name ("ru", "ua", "by") for a layout of
// Russian, Ukrainian or Belarusian, by its code, else by its description
// ("Ukrainian (homophonic)"); empty for any other layout.
std::string_view cyrillicLayoutOf(const SessionLayout& layout);

// Whether a layout is the US one or a variant of it.
bool isUsLayout(const SessionLayout& layout);

enum class LayoutScript { Cyrillic, Latin };

// The script of the last word that the fix changed (`original` became
// `converted`), by the last letter in it; none where no word changed, or
// the changed words hold no Cyrillic or Latin letter.
std::optional<LayoutScript> scriptOfLastChangedWord(std::string_view original,
                                                    std::string_view converted);

// The session's layout that types `script`: the Russian ЙЦУКЕН one for
// Cyrillic (else its Ukrainian or Belarusian one), the US one (else
// another Latin one) for Latin; the first of equals, and a plain layout
// before its variants. None where the session has no such layout.
std::optional<std::size_t> layoutTyping(LayoutScript script,
                                        const std::vector<SessionLayout>& layouts);

// The layout to activate after the fix of `original` into `converted`:
// none where the text did not change, the session lacks a Russian or a
// Latin layout, or the right one is active already.
std::optional<std::size_t> layoutAfterFix(const SessionLayouts& session, std::string_view original,
                                          std::string_view converted);

// The layout that a second press, which gives the text back, puts back:
// the one remembered, where the session still has it in that place; none
// where its layouts have changed since.
std::optional<std::size_t> layoutToRestore(const SessionLayouts& session,
                                           const RememberedLayout& before);

} // namespace sorviken::desktop

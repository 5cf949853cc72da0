/*
 * Builds the contents for serving one text: the UTF-8 bytes under three target names, and TARGETS
 * and TIMESTAMP listed without data.
 */
#include "TextContents.h"

#include "Latin1.h"

namespace sorviken::desktop::x11 {

SelectionContents textContents(XConnection& x, const std::string& utf8) {
    SelectionContents contents;
    contents.owned = true;
    const xcb_atom_t utf8String = x.atom("UTF8_STRING");
    contents.targets.push_back({x.atom("TARGETS"), std::nullopt});
    contents.targets.push_back({x.atom("TIMESTAMP"), std::nullopt});
    contents.targets.push_back({utf8String, SelectionData{utf8String, 8, utf8}});
    contents.targets.push_back(
        {x.atom("text/plain;charset=utf-8"), SelectionData{utf8String, 8, utf8}});
    contents.targets.push_back({x.atom("TEXT"), SelectionData{utf8String, 8, utf8}});
    // STRING means Latin-1, so it is offered only when the conversion gives a result: é, C3 A9 in
    // UTF-8, becomes E9.
    if (auto latin1 = utf8ToLatin1(utf8)) {
        contents.targets.push_back(
            {XCB_ATOM_STRING, SelectionData{XCB_ATOM_STRING, 8, std::move(*latin1)}});
    }
    return contents;
}

} // namespace sorviken::desktop::x11

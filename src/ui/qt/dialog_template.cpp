#include "ui/qt/dialog_template.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "app/window_layout.h"
#include "app/window_texts.h"
#include "controls/shared_controls.h"
#include "resource.h"

namespace {

constexpr int kIdCancel = 2;  // IDCANCEL

// What the .rc cannot give: each control's object name, and its text as the
// catalogs' key, in the template's order.
struct ControlNaming {
    const char* text;
    const char* objectName;
};
constexpr std::array<ControlNaming, kRcControls.size()> kNaming{{
    {kCloseButtonUtf8, "IDCANCEL"},
    {"", "IDC_FILE_LIST"},
    {kStartButtonUtf8, "IDC_START"},
    {kDropHintUtf8, "IDC_STATIC_HINT"},
    {kNameRuleUtf8, "IDC_STATIC_RULE"},
    {"", "IDC_PROGRESS"},
    {kStatusInitialUtf8, "IDC_STATUS"},
    {kWholeFileNoteUtf8, "IDC_STATIC_NOTE"},
    {kElapsedInitialUtf8, "IDC_ELAPSED"},
}};

// A text changed in the .rc and not in window_texts.h (or the other way
// round) would leave the catalogs' key behind: the build stops instead.
constexpr bool TextsAgree() {
    for (std::size_t i = 0; i < kRcControls.size(); ++i) {
        if (std::string_view(kRcControls[i].text) != kNaming[i].text) return false;
    }
    return true;
}
static_assert(TextsAgree(), "res/z8x33.rc and app/window_texts.h give a control different texts");

// The window's layout (app/window_layout.h) knows the controls by their place
// in the template.
static_assert(kRcControls.size() == kLayoutControls);
static_assert(kRcControls[kCloseBox].id == kIdCancel && kRcControls[kListBox].id == IDC_FILE_LIST &&
                  kRcControls[kStartBox].id == IDC_START && kRcControls[kBarBox].id == IDC_PROGRESS &&
                  kRcControls[kStatusBox].id == IDC_STATUS && kRcControls[kElapsedBox].id == IDC_ELAPSED,
              "res/z8x33.rc's controls are not in the order the layout knows them by");

constexpr std::array<TemplateControl, kRcControls.size()> JoinedControls() {
    std::array<TemplateControl, kRcControls.size()> joined{};
    for (std::size_t i = 0; i < kRcControls.size(); ++i) {
        const RcControl& c = kRcControls[i];
        joined[i] = {c.id, c.kind, kNaming[i].text, c.x, c.y, c.cx, c.cy, c.centreImage, kNaming[i].objectName};
    }
    return joined;
}
constexpr std::array<TemplateControl, kRcControls.size()> kControls = JoinedControls();

// MulDiv: a * b / c rounded half away from zero, in 64 bits.
int MulDiv(int a, int b, int c) {
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

std::span<const TemplateControl> TemplateControls() { return kControls; }

QFont DialogFont() {
    QFont font;
    // NanumGothic (fonts-nanum) is the face Korean Windows users know best;
    // Noto Sans CJK KR (fonts-noto-cjk) covers the same texts.
    font.setFamilies(QStringList{QStringLiteral("NanumGothic"), QStringLiteral("Noto Sans CJK KR"),
                                 QStringLiteral("Noto Sans KR"), QStringLiteral("sans-serif")});
    font.setPointSize(kFontPointSize);
    return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    DialogBaseUnits units;
    units.x = std::max(1, (width / 26 + 1) / 2);
    units.y = std::max(1, metrics.height());
    return units;
}

QRect MapDialogRect(const QRect& dialogUnits, DialogBaseUnits units) {
    const int left = MulDiv(dialogUnits.x(), units.x, 4);
    const int top = MulDiv(dialogUnits.y(), units.y, 8);
    const int right = MulDiv(dialogUnits.x() + dialogUnits.width(), units.x, 4);
    const int bottom = MulDiv(dialogUnits.y() + dialogUnits.height(), units.y, 8);
    return QRect(left, top, right - left, bottom - top);
}

QSize MapDialogSize(const QSize& dialogUnits, DialogBaseUnits units) {
    return QSize(MulDiv(dialogUnits.width(), units.x, 4), MulDiv(dialogUnits.height(), units.y, 8));
}

#include "ui/qt/dialog_template.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdint>

#include "app/window_texts.h"
#include "controls/shared_controls.h"
#include "resource.h"

namespace {

constexpr int kIdCancel = 2;  // IDCANCEL

constexpr std::array<TemplateControl, 9> kControls{{
    {kIdCancel, ControlKind::PushButton, kCloseButtonUtf8, 430, 220, 50, 33, false, "IDCANCEL"},
    {IDC_FILE_LIST, ControlKind::ListBox, "", 4, 36, 479, 182, false, "IDC_FILE_LIST"},
    {IDC_START, ControlKind::PushButton, kStartButtonUtf8, 4, 222, 106, 33, false, "IDC_START"},
    {kStaticId, ControlKind::LeftText, kDropHintUtf8, 127, 221, 283, 14, true, "IDC_STATIC_HINT"},
    {kStaticId, ControlKind::LeftText, kNameRuleUtf8, 127, 236, 267, 10, false, "IDC_STATIC_RULE"},
    {IDC_PROGRESS, ControlKind::ProgressBar, "", 4, 18, 479, 11, false, "IDC_PROGRESS"},
    {IDC_STATUS, ControlKind::LeftText, kStatusInitialUtf8, 4, 3, 239, 11, true, "IDC_STATUS"},
    {kStaticId, ControlKind::LeftText, kWholeFileNoteUtf8, 127, 248, 267, 10, false, "IDC_STATIC_NOTE"},
    {IDC_ELAPSED, ControlKind::RightText, kElapsedInitialUtf8, 361, 3, 121, 11, true, "IDC_ELAPSED"},
}};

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

/*
 * Loads the agreement text from its bundled resource and shows it in a bordered box inside a
 * scroll view. The label's height is measured from the text at a fixed width, the box is framed
 * around the label with padding, and the scroll view's content size is then set from the box plus
 * margins, so these steps must run in that order.
 */
#include "account/Cus_AgreementVC.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <QFile>

namespace {
constexpr double kMargin = 10;
constexpr double kPadding = 10;
constexpr double kCornerRadius = 5;
} // namespace

// Gives an empty string when the resource cannot be opened; otherwise the file is decoded as UTF-8
// and stripped of surrounding white space.
QString Cus_AgreementVC::agreementText() {
    QFile file(ns::Bundle::pathForResource(QStringLiteral("Cus_Agreement"), QStringLiteral("txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

void Cus_AgreementVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    const ui::Rect bounds = view()->bounds();

    auto* scroll = new ui::ScrollView(bounds);
    addFillingView(scroll);
    scrollView_ = scroll;

    // The box starts with zero size; its real frame is set further down, once the label's height
    // is known.
    auto* back = new ui::View({kMargin, kMargin, 0, 0});
    scroll->addSubview(back);
    backView_ = back;

    // The text width leaves a margin and a padding on each side. On a 320-point-wide view it is
    // 320 - 2 × (10 + 10) = 280.
    const double textWidth = bounds.width() - 2 * (kMargin + kPadding);
    auto* content = new ui::Label({kPadding, kPadding, textWidth, 0});
    content->setNumberOfLines(0);
    content->setFont(ui::Font::systemFontOfSize(14));
    content->setTextColor(ui::Color::darkGrayColor());
    // The label breaks lines at line separators, not at the file's line feeds.
    content->setText(agreementText().replace(QLatin1Char('\n'), QChar::LineSeparator));
    const ui::Size fits = content->sizeThatFits({textWidth, 0});
    content->setFrame({kPadding, kPadding, textWidth, fits.height});
    back->addSubview(content);
    lblContent_ = content;

    back->setFrame({kMargin, kMargin, textWidth + 2 * kPadding, fits.height + 2 * kPadding});
    back->setCornerRadius(kCornerRadius);
    back->setBorderColor(ui::Color::lightGrayColor());
    back->setBorderWidth(1);
    // The content width returns to the view's own width (280 + 20 + 20 = 320 on a 320-point view),
    // so only the height can exceed the screen and scroll.
    scroll->setContentSize(
        {back->frame().width() + 2 * kMargin, back->frame().height() + 2 * kMargin});
}

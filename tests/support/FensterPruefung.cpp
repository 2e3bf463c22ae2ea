#include "FensterPruefung.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionToolButton>
#include <QTextDocument>
#include <QToolButton>
#include <QtMath>

namespace {

// Enough room for any wrapped text: the height it needs is what counts.
constexpr int Unbegrenzt = 100000;

QString Name(const QWidget* w)
{
    const QString name = w->objectName().isEmpty() ? QStringLiteral("(no objectName)") : w->objectName();
    return QStringLiteral("%1 (%2)").arg(name, QString::fromLatin1(w->metaObject()->className()));
}

QString Groesse(const QSize& s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// The text as a widget draws it: "&&" shows as "&", a single "&" marks the
// shortcut and takes no room.
QSize TextGroesse(const QFontMetrics& fm, const QString& text, int flags)
{
    return fm.size(flags, text);
}

void Vergleichen(const QWidget* w, const QString& text, const QSize& noetig, const QSize& verfuegbar,
                 QStringList& fehler)
{
    if (noetig.width() <= verfuegbar.width() && noetig.height() <= verfuegbar.height())
        return;
    fehler << QStringLiteral("%1 text \"%2\" needs %3, has %4")
                  .arg(Name(w), text, Groesse(noetig), Groesse(verfuegbar));
}

bool IstRichText(const QLabel* l)
{
    return l->textFormat() == Qt::RichText
           || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
}

// The label's own text rectangle: contents minus margin and indent, the
// indent on the side the text is aligned to.
QRect LabelFlaeche(const QLabel* l)
{
    QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    int einzug = l->indent();
    if (einzug < 0 && l->frameWidth() > 0)
        einzug = l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (einzug > 0) {
        const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        if (a & Qt::AlignLeft)
            r.setLeft(r.left() + einzug);
        if (a & Qt::AlignRight)
            r.setRight(r.right() - einzug);
        if (a & Qt::AlignTop)
            r.setTop(r.top() + einzug);
        if (a & Qt::AlignBottom)
            r.setBottom(r.bottom() - einzug);
    }
    return r;
}

void LabelPruefen(const QLabel* l, QStringList& fehler)
{
    const QRect flaeche = LabelFlaeche(l);
    if (l->text().isEmpty()) {
        // A picture the label does not scale is cut at its edges.
        const QPixmap bild = l->pixmap();
        if (!bild.isNull() && !l->hasScaledContents()) {
            const QSize noetig = bild.deviceIndependentSize().toSize();
            if (noetig.width() > flaeche.width() || noetig.height() > flaeche.height())
                fehler << QStringLiteral("%1 picture needs %2, has %3")
                              .arg(Name(l), Groesse(noetig), Groesse(flaeche.size()));
        }
        return;
    }
    QSize noetig;
    if (IstRichText(l)) {
        // Laid out as the label lays it out: a text document in the label's
        // font, broken at the label's width when it wraps.
        QTextDocument dok;
        dok.setDefaultFont(l->font());
        dok.setDocumentMargin(0);
        dok.setHtml(l->text());
        dok.setTextWidth(l->wordWrap() ? flaeche.width() : -1);
        noetig = QSize(qCeil(dok.idealWidth()), qCeil(dok.size().height()));
    } else {
        int flags = int(l->alignment()) | Qt::TextExpandTabs;
        if (l->buddy())
            flags |= Qt::TextShowMnemonic;
        if (l->wordWrap()) {
            flags |= Qt::TextWordWrap;
            noetig = l->fontMetrics().boundingRect(0, 0, flaeche.width(), Unbegrenzt, flags, l->text()).size();
        } else {
            noetig = TextGroesse(l->fontMetrics(), l->text(), flags);
        }
    }
    Vergleichen(l, l->text(), noetig, flaeche.size(), fehler);
}

void PushButtonPruefen(const QPushButton* b, QStringList& fehler)
{
    if (b->text().isEmpty())
        return;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    opt.features = b->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
    if (b->isDefault())
        opt.features |= QStyleOptionButton::DefaultButton;
    if (b->menu())
        opt.features |= QStyleOptionButton::HasMenu;
    QRect flaeche = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    if (b->menu())
        flaeche.setRight(flaeche.right() - b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, b));
    if (!b->icon().isNull())
        flaeche.setLeft(flaeche.left() + b->iconSize().width() + 4);
    Vergleichen(b, b->text(), TextGroesse(b->fontMetrics(), b->text(), Qt::TextShowMnemonic), flaeche.size(),
                fehler);
}

// Check and radio buttons: the text beside the indicator.
void IndikatorKnopfPruefen(const QAbstractButton* b, QStyle::SubElement inhalt, QStringList& fehler)
{
    if (b->text().isEmpty())
        return;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    QRect flaeche = b->style()->subElementRect(inhalt, &opt, b);
    if (!b->icon().isNull())
        flaeche.setLeft(flaeche.left() + b->iconSize().width() + 4);
    Vergleichen(b, b->text(), TextGroesse(b->fontMetrics(), b->text(), Qt::TextShowMnemonic), flaeche.size(),
                fehler);
}

void ToolButtonPruefen(const QToolButton* b, QStringList& fehler)
{
    if (b->text().isEmpty() || b->arrowType() != Qt::NoArrow)
        return;
    const Qt::ToolButtonStyle stil = b->toolButtonStyle();
    if (stil == Qt::ToolButtonIconOnly && !b->icon().isNull())
        return;
    QStyleOptionToolButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    opt.toolButtonStyle = stil;
    opt.subControls = QStyle::SC_ToolButton;
    if (b->popupMode() == QToolButton::MenuButtonPopup) {
        opt.subControls |= QStyle::SC_ToolButtonMenu;
        opt.features |= QStyleOptionToolButton::MenuButtonPopup;
    }
    QRect flaeche = b->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButton, b);
    const int rand = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b);
    flaeche.adjust(rand, rand, -rand, -rand);
    const bool mitBild = !b->icon().isNull() && stil != Qt::ToolButtonTextOnly;
    if (mitBild && stil == Qt::ToolButtonTextBesideIcon)
        flaeche.setLeft(flaeche.left() + b->iconSize().width() + 4);
    if (mitBild && stil == Qt::ToolButtonTextUnderIcon)
        flaeche.setTop(flaeche.top() + b->iconSize().height() + 3);
    Vergleichen(b, b->text(), TextGroesse(b->fontMetrics(), b->text(), Qt::TextShowMnemonic), flaeche.size(),
                fehler);
}

// The title runs from where the style puts it to the box's right edge; the
// style sizes the title rectangle to the text, so its start is what counts.
void GroupBoxPruefen(const QGroupBox* g, QStringList& fehler)
{
    if (g->title().isEmpty())
        return;
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = g->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (g->isFlat())
        opt.features |= QStyleOptionFrame::Flat;
    const QRect titel = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    const QSize noetig = TextGroesse(g->fontMetrics(), g->title(), Qt::TextShowMnemonic);
    const QSize verfuegbar(g->width() - qMax(0, titel.left()), qMax(titel.height(), noetig.height()));
    Vergleichen(g, g->title(), noetig, verfuegbar, fehler);
}

// A scroll area's contents may be larger than what shows of them, and item
// views place their editors over cells that can be scrolled half out.
bool DarfUeberstehen(const QWidget* w)
{
    const QWidget* eltern = w->parentWidget();
    const auto* bereich = eltern ? qobject_cast<const QAbstractScrollArea*>(eltern->parentWidget()) : nullptr;
    return bereich && bereich->viewport() == eltern;
}

void LagePruefen(const QWidget* w, QStringList& fehler)
{
    const QWidget* eltern = w->parentWidget();
    if (!eltern || w->isWindow() || DarfUeberstehen(w))
        return;
    if (eltern->rect().contains(w->geometry()))
        return;
    const QRect g = w->geometry();
    fehler << QStringLiteral("%1 at %2,%3 size %4 lies outside its parent %5 of size %6")
                  .arg(Name(w))
                  .arg(g.x())
                  .arg(g.y())
                  .arg(Groesse(g.size()), Name(eltern), Groesse(eltern->size()));
}

void TextPruefen(const QWidget* w, QStringList& fehler)
{
    if (const auto* l = qobject_cast<const QLabel*>(w))
        LabelPruefen(l, fehler);
    else if (const auto* p = qobject_cast<const QPushButton*>(w))
        PushButtonPruefen(p, fehler);
    else if (const auto* c = qobject_cast<const QCheckBox*>(w))
        IndikatorKnopfPruefen(c, QStyle::SE_CheckBoxContents, fehler);
    else if (const auto* r = qobject_cast<const QRadioButton*>(w))
        IndikatorKnopfPruefen(r, QStyle::SE_RadioButtonContents, fehler);
    else if (const auto* t = qobject_cast<const QToolButton*>(w))
        ToolButtonPruefen(t, fehler);
    else if (const auto* g = qobject_cast<const QGroupBox*>(w))
        GroupBoxPruefen(g, fehler);
}

} // namespace

QStringList FensterPruefung::Fehler(const QWidget* fenster)
{
    QStringList fehler;
    QList<const QWidget*> widgets{fenster};
    for (const QWidget* w : fenster->findChildren<QWidget*>())
        if (w->window() == fenster->window() && w->isVisibleTo(fenster))
            widgets << w;
    for (const QWidget* w : widgets) {
        TextPruefen(w, fehler);
        if (w != fenster)
            LagePruefen(w, fehler);
    }
    return fehler;
}

QString FensterPruefung::Bericht(const QWidget* fenster, const QStringList& fehler)
{
    return QStringLiteral("%1: %2 fault(s)\n  %3").arg(Name(fenster)).arg(fehler.size()).arg(fehler.join(QStringLiteral("\n  ")));
}

bool FensterPruefung::BildAblegen(QWidget* fenster, const QString& name)
{
    const QString ablage = qEnvironmentVariable("VYK_BILDER");
    return ablage.isEmpty() || fenster->grab().save(QDir(ablage).filePath(name + QStringLiteral(".png")));
}

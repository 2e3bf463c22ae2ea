#include "FensterPruefung.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStyleOptionToolButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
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

void Melden(const QWidget* w, const QString& text, const QSize& noetig, const QSize& verfuegbar, QStringList& fehler)
{
    fehler << QStringLiteral("%1 text \"%2\" needs %3, has %4")
                  .arg(Name(w), text, Groesse(noetig), Groesse(verfuegbar));
}

// The line as it shows: with the shortcut marker, "&&" is one "&" and a
// single "&" takes no room; trailing blanks leave no mark.
QString Sichtbar(QString zeile, bool kuerzel)
{
    if (kuerzel) {
        zeile.replace(QLatin1String("&&"), QString(QChar(0x1)));
        zeile.remove(QLatin1Char('&'));
        zeile.replace(QChar(0x1), QLatin1Char('&'));
    }
    while (!zeile.isEmpty() && zeile.back().isSpace())
        zeile.chop(1);
    return zeile;
}

// Text drawn as lines in a rectangle, the way widgets draw their plain
// texts. Across, each line's advance must fit. Up and down, what counts is
// the ink: the font's line box is taller than any letter, and a text whose
// box is a pixel taller than its widget still shows every letter whole;
// half a pixel is rounding.
void ZeilenPruefen(const QWidget* w, const QString& text, const QFontMetrics& fm, int flags, const QSize& verfuegbar,
                   QStringList& fehler)
{
    const bool kuerzel = flags & Qt::TextShowMnemonic;
    const QStringList zeilen = text.split(QLatin1Char('\n'));
    int breite = 0;
    qreal oben = 0;
    qreal unten = 0;
    bool tinte = false;
    const qreal block = fm.size(flags & ~Qt::TextWordWrap, text).height();
    qreal anfang = (verfuegbar.height() - block) / 2;
    if (flags & Qt::AlignTop)
        anfang = 0;
    else if (flags & Qt::AlignBottom)
        anfang = verfuegbar.height() - block;
    for (int i = 0; i < zeilen.size(); ++i) {
        const QString zeile = Sichtbar(zeilen.at(i), kuerzel);
        if (zeile.isEmpty())
            continue;
        breite = qMax(breite, fm.horizontalAdvance(zeile));
        const QRect r = fm.tightBoundingRect(zeile);
        const qreal grund = anfang + i * fm.lineSpacing() + fm.ascent();
        oben = tinte ? qMin(oben, grund + r.top()) : grund + r.top();
        unten = tinte ? qMax(unten, grund + r.bottom() + 1) : grund + r.bottom() + 1;
        tinte = true;
    }
    if (!tinte)
        return;
    if (breite <= verfuegbar.width() && oben >= -0.5 && unten <= verfuegbar.height() + 0.5)
        return;
    Melden(w, text, QSize(breite, qCeil(unten - qMin(oben, qreal(0)))), verfuegbar, fehler);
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
    if (IstRichText(l)) {
        // Laid out as the label lays it out: a text document in the label's
        // font, broken at the label's width when it wraps.
        QTextDocument dok;
        dok.setDefaultFont(l->font());
        dok.setDocumentMargin(0);
        dok.setHtml(l->text());
        dok.setTextWidth(l->wordWrap() ? flaeche.width() : -1);
        const QSize noetig(qCeil(dok.idealWidth()), qCeil(dok.size().height()));
        if (noetig.width() > flaeche.width() || noetig.height() > flaeche.height())
            Melden(l, l->text(), noetig, flaeche.size(), fehler);
        return;
    }
    int flags = int(l->alignment()) | Qt::TextExpandTabs;
    if (l->buddy())
        flags |= Qt::TextShowMnemonic;
    if (l->wordWrap()) {
        // Where the lines break is the layout's business: the wrapped
        // block's line boxes must fit.
        flags |= Qt::TextWordWrap;
        const QSize noetig =
            l->fontMetrics().boundingRect(0, 0, flaeche.width(), Unbegrenzt, flags, l->text()).size();
        if (noetig.width() > flaeche.width() || noetig.height() > flaeche.height())
            Melden(l, l->text(), noetig, flaeche.size(), fehler);
        return;
    }
    ZeilenPruefen(l, l->text(), l->fontMetrics(), flags, flaeche.size(), fehler);
}

// Push buttons: the style's contents area, less a menu indicator. Check and
// radio buttons: the text beside the indicator. Either less an icon.
void KnopfPruefen(const QAbstractButton* b, QStyle::SubElement inhalt, QStringList& fehler)
{
    if (b->text().isEmpty())
        return;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    const auto* p = qobject_cast<const QPushButton*>(b);
    if (p && p->isFlat())
        opt.features |= QStyleOptionButton::Flat;
    if (p && p->isDefault())
        opt.features |= QStyleOptionButton::DefaultButton;
    if (p && p->menu())
        opt.features |= QStyleOptionButton::HasMenu;
    QRect flaeche = b->style()->subElementRect(inhalt, &opt, b);
    if (p && p->menu())
        flaeche.setRight(flaeche.right() - b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, b));
    if (!b->icon().isNull())
        flaeche.setLeft(flaeche.left() + b->iconSize().width() + 4);
    ZeilenPruefen(b, b->text(), b->fontMetrics(), Qt::TextShowMnemonic | Qt::AlignCenter, flaeche.size(), fehler);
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
    ZeilenPruefen(b, b->text(), b->fontMetrics(), Qt::TextShowMnemonic | Qt::AlignCenter, flaeche.size(), fehler);
}

// The title runs from where the style puts it to the box's right edge; the
// style sizes the title area to the text (with its padding), so that area
// and the text must both fit from the title's start.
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
    const int noetig = qMax(titel.width(), g->fontMetrics().horizontalAdvance(Sichtbar(g->title(), true)));
    const int verfuegbar = g->width() - qMax(0, titel.left());
    if (noetig > verfuegbar)
        Melden(g, g->title(), QSize(noetig, titel.height()), QSize(verfuegbar, titel.height()), fehler);
}

// A closed selection box shows the chosen entry in its field beside the
// arrow, cut at the field's edge; every entry can be the chosen one. An
// editable box scrolls its line instead.
void AuswahlPruefen(const QComboBox* c, QStringList& fehler)
{
    if (c->isEditable())
        return;
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = false;
    opt.frame = c->hasFrame();
    opt.iconSize = c->iconSize();
    opt.subControls = QStyle::SC_All;
    const QRect feld = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    for (int i = 0; i < c->count(); ++i) {
        QRect flaeche = feld.adjusted(1, 0, -1, 0);
        if (!c->itemIcon(i).isNull())
            flaeche.setLeft(flaeche.left() + c->iconSize().width() + 4);
        ZeilenPruefen(c, c->itemText(i), c->fontMetrics(), Qt::AlignLeft | Qt::AlignVCenter, flaeche.size(), fehler);
    }
}

// Fields, boxes, buttons and lists have a face of their own with a frame
// around it: a text drawn into that face, above or below it, seems to run
// on under the widget.
bool MitFlaeche(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || qobject_cast<const QComboBox*>(w) || qobject_cast<const QPushButton*>(w)
           || qobject_cast<const QAbstractScrollArea*>(w);
}

// A label's text that reaches a field, button or list beside it runs into
// that widget's face or frame: on screen the letters seem to go on under it,
// though the label itself is wide enough. The text as drawn (its advance,
// placed as the label aligns it) keeps a pixel clear of every such sibling.
// A widget that only fills its background (a coloured box, a filled label)
// hides the letters only when it is stacked above the label; stacked below,
// it is the ground the text is drawn on. Plain containers and labels let
// the widgets below show through. One-line plain texts only: wrapped and
// rich texts fill their label.
void NachbarnPruefen(const QLabel* l, const QWidget* fenster, QStringList& fehler)
{
    const QWidget* eltern = l->parentWidget();
    if (!eltern || l->text().isEmpty() || IstRichText(l) || l->wordWrap())
        return;
    int flags = int(l->alignment()) | Qt::TextExpandTabs;
    if (l->buddy())
        flags |= Qt::TextShowMnemonic;
    const QRect flaeche = LabelFlaeche(l);
    QRect text = QStyle::alignedRect(l->layoutDirection(), l->alignment(), l->fontMetrics().size(flags, l->text()),
                                     flaeche)
                     .intersected(flaeche);
    text.translate(l->pos());
    text.adjust(-1, 0, 1, 0);
    // Siblings come in stacking order, the topmost last.
    bool darueber = false;
    for (const QObject* o : eltern->children()) {
        if (o == l) {
            darueber = true;
            continue;
        }
        const auto* w = qobject_cast<const QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(fenster))
            continue;
        if (!MitFlaeche(w) && !(darueber && w->autoFillBackground()))
            continue;
        const QRect ueber = text.intersected(w->geometry());
        if (!ueber.isEmpty())
            fehler << QStringLiteral("%1 text \"%2\" reaches %3 (text at %4..%5, it at %6..%7)")
                          .arg(Name(l), l->text(), Name(w))
                          .arg(text.left() + 1)
                          .arg(text.right() - 1)
                          .arg(w->x())
                          .arg(w->geometry().right());
    }
}

// A scroll area's contents may be larger than what shows of them, and item
// views place their editors over cells that can be scrolled half out.
bool DarfUeberstehen(const QWidget* w)
{
    const QWidget* eltern = w->parentWidget();
    const auto* bereich = eltern ? qobject_cast<const QAbstractScrollArea*>(eltern->parentWidget()) : nullptr;
    return bereich && bereich->viewport() == eltern;
}

// Where a titled group box's frame begins: below its title. A widget
// placed higher runs over the frame line and into the title's row.
int RahmenOben(const QGroupBox* g)
{
    if (g->title().isEmpty() || g->isFlat())
        return 0;
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.textAlignment = g->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect titel = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    return titel.bottom() + 1;
}

// What shows of a widget in the window: its rectangle cut by each of its
// ancestors', in its own coordinates.
QRect ZuSehen(const QWidget* w, const QWidget* fenster)
{
    QRect r = w->rect();
    for (const QWidget* a = w->parentWidget(); a && r.isValid(); a = a->parentWidget()) {
        r &= QRect(w->mapFrom(a, QPoint(0, 0)), a->size());
        if (a == fenster)
            break;
    }
    return r;
}

// A widget placed partly out of sight on purpose hides nothing it holds:
// what it holds lies inside the part of it that shows. Within one parked
// wholly out of sight, nothing is seen and nothing is checked.
void LagePruefen(const QWidget* w, const QWidget* fenster, const QList<const QWidget*>& ueberstehend,
                 QStringList& fehler)
{
    const QWidget* eltern = w->parentWidget();
    if (!eltern || w->isWindow() || DarfUeberstehen(w))
        return;
    bool abseits = false;
    for (const QWidget* a = eltern; a && a != fenster; a = a->parentWidget())
        abseits = abseits || ueberstehend.contains(a);
    const QRect g = w->geometry();
    if (abseits) {
        const QRect platz = ZuSehen(eltern, fenster);
        if (platz.isEmpty())
            return;
        if (!platz.contains(g)) {
            fehler << QStringLiteral("%1 at %2,%3 size %4 lies outside what shows of its parent %5: %6,%7 size %8")
                          .arg(Name(w))
                          .arg(g.x())
                          .arg(g.y())
                          .arg(Groesse(g.size()), Name(eltern))
                          .arg(platz.x())
                          .arg(platz.y())
                          .arg(Groesse(platz.size()));
            return;
        }
    } else if (!eltern->rect().contains(g)) {
        fehler << QStringLiteral("%1 at %2,%3 size %4 lies outside its parent %5 of size %6")
                      .arg(Name(w))
                      .arg(g.x())
                      .arg(g.y())
                      .arg(Groesse(g.size()), Name(eltern), Groesse(eltern->size()));
        return;
    }
    const auto* box = qobject_cast<const QGroupBox*>(eltern);
    const int oben = box ? RahmenOben(box) : 0;
    if (g.y() < oben)
        fehler << QStringLiteral("%1 at %2,%3 size %4 runs over the frame of %5, which begins at y %6")
                      .arg(Name(w))
                      .arg(g.x())
                      .arg(g.y())
                      .arg(Groesse(g.size()), Name(eltern))
                      .arg(oben);
}

// A control the operator clicks or types into: a button, a field, a
// selection box, a slider or a list.
bool IstBedienelement(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractItemView*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// Where the operator clicks a control: a check or radio button at its
// indicator and its text (the rest of its rectangle answers nothing), any
// other control at its middle and near each edge.
QList<QPoint> Klickpunkte(const QWidget* w)
{
    const QRect r = w->rect();
    const bool check = qobject_cast<const QCheckBox*>(w);
    if (check || qobject_cast<const QRadioButton*>(w)) {
        const auto* b = static_cast<const QAbstractButton*>(w);
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QRect zeichen = b->style()->subElementRect(
            check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &opt, b);
        QList<QPoint> punkte{zeichen.center()};
        if (!b->text().isEmpty()) {
            const QRect inhalt = b->style()->subElementRect(
                check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, b);
            const int breite = qMin(inhalt.width(), b->fontMetrics().horizontalAdvance(b->text()));
            punkte << QPoint(inhalt.left() + breite / 2, inhalt.center().y());
        }
        return punkte;
    }
    if (r.width() < 8 || r.height() < 8)
        return {};
    const int x0 = r.left() + 3, x1 = r.right() - 3, y0 = r.top() + 3, y1 = r.bottom() - 3;
    return {r.center(), {x0, r.center().y()}, {x1, r.center().y()}, {r.center().x(), y0}, {r.center().x(), y1}};
}

// A control's clicks must reach it: where the operator clicks it, the
// widget there is the control or one of its own parts, not a sibling laid
// over it (that would take the clicks, however little of it shows).
void ErreichbarPruefen(const QWidget* w, const QWidget* fenster, QStringList& fehler)
{
    const QRect sichtbar = ZuSehen(w, fenster);
    const QWidget* oben = fenster->window();
    for (const QPoint& p : Klickpunkte(w)) {
        if (!sichtbar.contains(p))
            continue;
        const QWidget* dort = oben->childAt(w->mapTo(oben, p));
        if (!dort || dort == w || w->isAncestorOf(dort))
            continue;
        fehler << QStringLiteral("%1 is covered at %2,%3 by %4, which takes its clicks there")
                      .arg(Name(w))
                      .arg(p.x())
                      .arg(p.y())
                      .arg(Name(dort));
        return;
    }
}

void TextPruefen(const QWidget* w, QStringList& fehler)
{
    if (const auto* l = qobject_cast<const QLabel*>(w))
        LabelPruefen(l, fehler);
    else if (const auto* p = qobject_cast<const QPushButton*>(w))
        KnopfPruefen(p, QStyle::SE_PushButtonContents, fehler);
    else if (const auto* c = qobject_cast<const QCheckBox*>(w))
        KnopfPruefen(c, QStyle::SE_CheckBoxContents, fehler);
    else if (const auto* r = qobject_cast<const QRadioButton*>(w))
        KnopfPruefen(r, QStyle::SE_RadioButtonContents, fehler);
    else if (const auto* t = qobject_cast<const QToolButton*>(w))
        ToolButtonPruefen(t, fehler);
    else if (const auto* g = qobject_cast<const QGroupBox*>(w))
        GroupBoxPruefen(g, fehler);
    else if (const auto* c = qobject_cast<const QComboBox*>(w); c)
        AuswahlPruefen(c, fehler);
}

} // namespace

QStringList FensterPruefung::Fehler(const QWidget* fenster, const QList<const QWidget*>& ueberstehend)
{
    QStringList fehler;
    QList<const QWidget*> widgets{fenster};
    for (const QWidget* w : fenster->findChildren<QWidget*>())
        if (w->window() == fenster->window() && w->isVisibleTo(fenster))
            widgets << w;
    for (const QWidget* w : widgets) {
        TextPruefen(w, fehler);
        if (const auto* l = qobject_cast<const QLabel*>(w); l && w != fenster)
            NachbarnPruefen(l, fenster, fehler);
        if (w != fenster && !ueberstehend.contains(w))
            LagePruefen(w, fenster, ueberstehend, fehler);
        if (w != fenster && IstBedienelement(w))
            ErreichbarPruefen(w, fenster, fehler);
    }
    return fehler;
}

QString FensterPruefung::Bericht(const QWidget* fenster, const QStringList& fehler)
{
    return QStringLiteral("%1: %2 fault(s)\n  %3").arg(Name(fenster)).arg(fehler.size()).arg(fehler.join(QStringLiteral("\n  ")));
}

QSize FensterPruefung::TabSeite(const QSize& reiter)
{
    QTabWidget rahmen;
    rahmen.resize(reiter);
    auto* seite = new QWidget;
    rahmen.addTab(seite, QStringLiteral("Seite"));
    rahmen.show();
    return seite->size();
}

bool FensterPruefung::BildAblegen(QWidget* fenster, const QString& name)
{
    const QString ablage = qEnvironmentVariable("VYK_BILDER");
    return ablage.isEmpty() || fenster->grab().save(QDir(ablage).filePath(name + QStringLiteral(".png")));
}

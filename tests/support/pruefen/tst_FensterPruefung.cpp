/*
 * Tests FensterPruefung::Fehler, which reads a shown window and returns one message per flaw it
 * finds, an empty list meaning none. Each data row's Aufbau lambda places one arrangement of
 * widgets in a 400x300 window. fehlerErkannt then shows the window, waits until it is exposed and
 * checks only whether the list is empty against the row's expectation. abseitsGehaltenes passes a
 * frame that Fehler leaves out of its place check while still checking what the frame holds, and
 * meldungNenntWidgetTextUndMasse pins down the wording of a single message.
 */
#include "FensterPruefung.h"

#include "platform/Schriften.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// Builds one widget in a shown 400x300 window and returns it.
using Aufbau = std::function<QWidget*(QWidget* fenster)>;

// Long enough to clip easily; it holds non-ASCII letters and spaces, so word wrap has break
// points.
const QString Lang = QStringLiteral("Fahrstraße Einfahrt Gleis 3 auflösen");

// Widths are measured with the widget's own font, so a widget with a different font than the
// window is still measured correctly.
int Breite(const QWidget* w, const QString& text)
{
    return w->fontMetrics().horizontalAdvance(text);
}

// zugabe is the spare width in pixels beyond the text: 2 leaves room, -1 cuts the last pixel. The
// height is one line box plus 4.
QLabel* Label(QWidget* fenster, const QString& text, int zugabe)
{
    auto* l = new QLabel(text, fenster);
    l->setObjectName(QStringLiteral("textLabelPruefling"));
    l->setGeometry(10, 10, Breite(l, text) + zugabe, l->fontMetrics().height() + 4);
    return l;
}

// Works for any button with an indicator; zugabe 4 is too little once the indicator takes its
// room, and 40 is enough.
template <typename Knopf>
Knopf* IndikatorKnopf(QWidget* fenster, int zugabe)
{
    auto* k = new Knopf(Lang, fenster);
    k->setObjectName(QStringLiteral("knopfPruefling"));
    // The whole text fits the widget, not beside the indicator.
    k->setGeometry(10, 10, Breite(k, Lang) + zugabe, 24);
    return k;
}

} // namespace

// Lets a std::function be a column type for QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Aufbau)

class tst_FensterPruefung : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before any case, so every width measured below already uses the fonts it sets up.
    void initTestCase() { Schriften::Einrichten(); }

    void fehlerErkannt_data()
    {
        QTest::addColumn<Aufbau>("aufbau");
        QTest::addColumn<bool>("fehler");
        QTest::newRow("label fits") << Aufbau([](QWidget* f) { return Label(f, Lang, 2); }) << false;
        QTest::newRow("label one pixel short") << Aufbau([](QWidget* f) { return Label(f, Lang, -1); }) << true;
        // The height is made 2 pixels less than the ink of the text including the descenders of
        // "gy", so letters are cut.
        QTest::newRow("label too low for its letters") << Aufbau([](QWidget* f) {
            QLabel* l = Label(f, Lang + QStringLiteral(" gy"), 2);
            l->resize(l->width(), l->fontMetrics().tightBoundingRect(l->text()).height() - 2);
            return l;
        }) << true;
        // One pixel below the line box still holds all the ink, so this is not a flaw.
        QTest::newRow("label a pixel lower than the line box") << Aufbau([](QWidget* f) {
            QLabel* l = Label(f, Lang + QStringLiteral(" gy"), 2);
            l->resize(l->width(), l->fontMetrics().height() - 1);
            return l;
        }) << false;
        // The room is one line tall, and the second line has none.
        QTest::newRow("second line cut off") << Aufbau([](QWidget* f) {
            QLabel* l = Label(f, Lang + QStringLiteral("\nGleis 4"), 2);
            l->resize(l->width(), l->fontMetrics().height() + 2);
            return l;
        }) << true;
        // The label is exactly one pixel wider than the text without its blanks; blanks cut off
        // hide no letters.
        QTest::newRow("trailing blanks cut off") << Aufbau([](QWidget* f) {
            QLabel* l = Label(f, Lang, 1);
            l->setText(Lang + QStringLiteral("   "));
            return l;
        }) << false;
        // A margin of 4 on each side takes 8 pixels from a spare of only 2.
        QTest::newRow("label margin eats the room") << Aufbau([](QWidget* f) {
            QLabel* l = Label(f, Lang, 2);
            l->setMargin(4);
            return l;
        }) << true;
        QTest::newRow("empty label") << Aufbau([](QWidget* f) { return Label(f, QString(), 0); }) << false;
        // A hidden widget is not checked, however narrow it is.
        QTest::newRow("hidden label too narrow") << Aufbau([](QWidget* f) {
            QLabel* l = Label(f, Lang, -20);
            l->hide();
            return l;
        }) << false;
        // Half the text's width plus 10 with three line spacings of height; the wrapped words fit.
        QTest::newRow("wrapped label fits in three lines") << Aufbau([](QWidget* f) {
            QLabel* l = Label(f, Lang, 0);
            l->setWordWrap(true);
            l->resize(l->width() / 2 + 10, 3 * l->fontMetrics().lineSpacing() + 2);
            return l;
        }) << false;
        // The same width with one line of height; the wrapped lines below the first are cut.
        QTest::newRow("wrapped label with one line of room") << Aufbau([](QWidget* f) {
            QLabel* l = Label(f, Lang, 0);
            l->setWordWrap(true);
            l->resize(l->width() / 2 + 10, l->fontMetrics().height() + 2);
            return l;
        }) << true;
        // Bold text is wider than the plain width it is measured against, and the label is 4
        // pixels narrower still.
        QTest::newRow("rich-text label too narrow") << Aufbau([](QWidget* f) {
            QLabel* l = Label(f, QStringLiteral("<b>%1</b>").arg(Lang), 0);
            l->resize(Breite(l, Lang) - 4, l->height());
            return l;
        }) << true;
        // A paragraph tag keeps the normal weight, so 4 spare pixels are enough.
        QTest::newRow("rich-text label fits") << Aufbau([](QWidget* f) {
            QLabel* l = Label(f, QStringLiteral("<p>%1</p>").arg(Lang), 0);
            l->resize(Breite(l, Lang) + 4, l->height());
            return l;
        }) << false;
        // A push button's frame and padding take room, so exactly the text's width is too little.
        QTest::newRow("push button too narrow") << Aufbau([](QWidget* f) {
            auto* b = new QPushButton(Lang, f);
            b->setGeometry(10, 10, Breite(b, Lang), 30);
            return b;
        }) << true;
        // The mnemonic marker is not drawn; the measured width leaves it out and adds 30 for the
        // frame.
        QTest::newRow("push button wide enough") << Aufbau([](QWidget* f) {
            auto* b = new QPushButton(QStringLiteral("&") + Lang, f);
            b->setGeometry(10, 10, Breite(b, Lang) + 30, 30);
            return b;
        }) << false;
        QTest::newRow("check box text under the indicator")
            << Aufbau([](QWidget* f) { return IndikatorKnopf<QCheckBox>(f, 4); }) << true;
        QTest::newRow("check box wide enough")
            << Aufbau([](QWidget* f) { return IndikatorKnopf<QCheckBox>(f, 40); }) << false;
        QTest::newRow("radio button text under the indicator")
            << Aufbau([](QWidget* f) { return IndikatorKnopf<QRadioButton>(f, 4); }) << true;
        // Ten pixels narrower than the text alone.
        QTest::newRow("tool button too narrow") << Aufbau([](QWidget* f) {
            auto* b = new QToolButton(f);
            b->setText(Lang);
            b->setGeometry(10, 10, Breite(b, Lang) - 10, 30);
            return b;
        }) << true;
        // The title's row also holds the frame's corners and indent, so the text's width is too
        // little; 40 more, as in the next row, is enough.
        QTest::newRow("group title cut by the box") << Aufbau([](QWidget* f) {
            auto* g = new QGroupBox(Lang, f);
            g->setGeometry(10, 10, Breite(g, Lang), 80);
            return g;
        }) << true;
        QTest::newRow("group title fits") << Aufbau([](QWidget* f) {
            auto* g = new QGroupBox(Lang, f);
            g->setGeometry(10, 10, Breite(g, Lang) + 40, 80);
            return g;
        }) << false;
        // x 350 plus width 51 ends at 401, one past the window's width of 400.
        QTest::newRow("widget past the right edge") << Aufbau([](QWidget* f) {
            auto* w = new QWidget(f);
            w->setGeometry(350, 10, 51, 20);
            return w;
        }) << true;
        // Exactly the window's rectangle counts as inside.
        QTest::newRow("widget touching the edges") << Aufbau([](QWidget* f) {
            auto* w = new QWidget(f);
            w->setGeometry(0, 0, 400, 300);
            return w;
        }) << false;
        // A child placed at y -5 runs above its parent's top.
        QTest::newRow("widget above its group box") << Aufbau([](QWidget* f) {
            auto* g = new QGroupBox(QStringLiteral("Gleis"), f);
            g->setGeometry(10, 10, 200, 100);
            auto* w = new QLabel(QStringLiteral("1"), g);
            w->setGeometry(10, -5, 30, 20);
            return g;
        }) << true;
        // A titled group box's frame line runs through the middle of its
        // title's row; what is placed higher covers it.
        QTest::newRow("button over a group box's frame line") << Aufbau([](QWidget* f) {
            auto* g = new QGroupBox(QStringLiteral("Gleis"), f);
            g->setGeometry(10, 10, 200, 100);
            auto* b = new QPushButton(QStringLiteral("1"), g);
            b->setGeometry(10, 4, 40, 24);
            return g;
        }) << true;
        // One line box plus 8 pixels places the button below the title's row.
        QTest::newRow("button below a group box's frame line") << Aufbau([](QWidget* f) {
            auto* g = new QGroupBox(QStringLiteral("Gleis"), f);
            g->setGeometry(10, 10, 200, 100);
            auto* b = new QPushButton(QStringLiteral("1"), g);
            b->setGeometry(10, g->fontMetrics().height() + 8, 40, 24);
            return g;
        }) << false;
        // Without a title the box has no title row, so y 0 is free.
        QTest::newRow("untitled group box: its top is free") << Aufbau([](QWidget* f) {
            auto* g = new QGroupBox(f);
            g->setGeometry(10, 10, 200, 100);
            auto* b = new QPushButton(QStringLiteral("1"), g);
            b->setGeometry(10, 0, 40, 24);
            return g;
        }) << false;
        // A selection box shows its chosen entry beside the arrow; any entry
        // may be the chosen one.
        QTest::newRow("selection box: a later entry too wide") << Aufbau([](QWidget* f) {
            auto* c = new QComboBox(f);
            c->addItems({QStringLiteral("Gleis 3"), Lang});
            c->setGeometry(10, 10, Breite(c, Lang), 24);
            return c;
        }) << true;
        QTest::newRow("selection box wide enough") << Aufbau([](QWidget* f) {
            auto* c = new QComboBox(f);
            c->addItems({QStringLiteral("Gleis 3"), Lang});
            c->setGeometry(10, 10, Breite(c, Lang) + 60, 24);
            return c;
        }) << false;
        // An editable box scrolls its text in its line, so even 60 pixels are not a flaw.
        QTest::newRow("editable selection box scrolls its line") << Aufbau([](QWidget* f) {
            auto* c = new QComboBox(f);
            c->setEditable(true);
            c->addItems({Lang});
            c->setGeometry(10, 10, 60, 24);
            return c;
        }) << false;
        // A label wide enough for its text, with a field flush beside it or
        // laid over it: the letters run into the field.
        QTest::newRow("label text flush against a field") << Aufbau([](QWidget* f) {
            QLabel* l = Label(f, Lang, 0);
            new QLineEdit(f);
            f->findChild<QLineEdit*>()->setGeometry(l->geometry().right() + 1, 10, 80, 22);
            return l;
        }) << true;
        // The field starts 10 pixels before the end of the text.
        QTest::newRow("field laid over a wide label's text") << Aufbau([](QWidget* f) {
            QLabel* l = Label(f, Lang, 100);
            auto* e = new QLineEdit(f);
            e->setGeometry(10 + Breite(l, Lang) - 10, 10, 150, 22);
            return l;
        }) << true;
        // The field starts 2 pixels after the text ends, over the label's 100 empty pixels.
        QTest::newRow("field over a label's empty end") << Aufbau([](QWidget* f) {
            QLabel* l = Label(f, Lang, 100);
            auto* e = new QLineEdit(f);
            e->setGeometry(10 + Breite(l, Lang) + 2, 10, 150, 22);
            return l;
        }) << false;
        // The group box is created later and so stacked above the label, but it is not filled, so
        // the letters still show.
        QTest::newRow("transparent frame over a label") << Aufbau([](QWidget* f) {
            QLabel* l = Label(f, Lang, 0);
            auto* g = new QGroupBox(f);
            g->setGeometry(0, 0, 300, 100);
            return l;
        }) << false;
        // A filled box is the ground a label stacked above it draws on; laid
        // over the label, it hides the letters.
        QTest::newRow("label drawn on a filled box behind it") << Aufbau([](QWidget* f) {
            auto* g = new QGroupBox(f);
            g->setAutoFillBackground(true);
            g->setGeometry(0, 0, 300, 100);
            return Label(f, Lang, 0);
        }) << false;
        QTest::newRow("filled box stacked over a label") << Aufbau([](QWidget* f) {
            QLabel* l = Label(f, Lang, 0);
            auto* g = new QGroupBox(f);
            g->setAutoFillBackground(true);
            g->setGeometry(0, 0, 300, 100);
            return l;
        }) << true;
        // The filled label is created first, so it lies below, and it ends at x 50, where the
        // second label starts.
        QTest::newRow("filled label flush beside a label, stacked below it") << Aufbau([](QWidget* f) {
            auto* links = new QLabel(QStringLiteral("Soll"), f);
            links->setAutoFillBackground(true);
            QLabel* l = Label(f, Lang, 0);
            l->move(50, 10);
            links->setGeometry(10, 10, 40, l->height());
            return l;
        }) << false;
        // The field is created first and lies below, yet its area from x 30 lies under the text
        // that starts at 10.
        QTest::newRow("field below a label, under its text") << Aufbau([](QWidget* f) {
            auto* e = new QLineEdit(f);
            e->setGeometry(30, 10, 150, 22);
            return Label(f, Lang, 0);
        }) << true;
        // A widget laid over a control takes its clicks wherever it lies,
        // however little of it shows there.
        QTest::newRow("widget laid over a button's end") << Aufbau([](QWidget* f) {
            auto* b = new QPushButton(QStringLiteral("1"), f);
            b->setGeometry(10, 10, 120, 24);
            (new QWidget(f))->setGeometry(120, 0, 200, 200);
            return b;
        }) << true;
        // raise() puts the button back on top, so the same overlap is no flaw.
        QTest::newRow("button raised over the widget beside it") << Aufbau([](QWidget* f) {
            auto* b = new QPushButton(QStringLiteral("1"), f);
            b->setGeometry(10, 10, 120, 24);
            (new QWidget(f))->setGeometry(120, 0, 200, 200);
            b->raise();
            return b;
        }) << false;
        // The second box begins at 60, past the first one's indicator and its short text, over
        // empty room only.
        QTest::newRow("check boxes whose empty ends overlap") << Aufbau([](QWidget* f) {
            auto* a = new QCheckBox(QStringLiteral("1"), f);
            a->setGeometry(10, 10, 120, 24);
            (new QCheckBox(QStringLiteral("2"), f))->setGeometry(60, 10, 120, 24);
            return a;
        }) << false;
        // The second box begins at 5, so its area covers the first one's indicator at 10.
        QTest::newRow("check box whose indicator is covered") << Aufbau([](QWidget* f) {
            auto* a = new QCheckBox(QStringLiteral("1"), f);
            a->setGeometry(10, 10, 120, 24);
            (new QCheckBox(QStringLiteral("2"), f))->setGeometry(5, 10, 120, 24);
            return a;
        }) << true;
        // Contents larger than their scroll area are scrolled, not cut.
        QTest::newRow("contents larger than their scroll area") << Aufbau([](QWidget* f) {
            auto* s = new QScrollArea(f);
            s->setGeometry(10, 10, 100, 100);
            auto* innen = new QWidget;
            innen->resize(600, 600);
            s->setWidget(innen);
            return s;
        }) << false;
    }
    // The widgets are built before show() and checked only once the window is exposed, so the
    // geometry read is the one on screen. On failure the messages found are printed.
    void fehlerErkannt()
    {
        QFETCH(Aufbau, aufbau);
        QFETCH(bool, fehler);
        QWidget fenster;
        fenster.resize(400, 300);
        aufbau(&fenster);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        const QStringList gefunden = FensterPruefung::Fehler(&fenster);
        QVERIFY2(gefunden.isEmpty() != fehler, qPrintable(gefunden.join(QLatin1Char('\n'))));
    }

    // A frame the form lets run off the window's edge is left out of the
    // place check; what it holds must still show.
    void abseitsGehaltenes_data()
    {
        // rahmen is in window coordinates and knopf is in the frame's coordinates. The frame at
        // (100,-20) spans x 100..499 and y -20..179 of a window 400 wide.
        QTest::addColumn<QRect>("rahmen");
        QTest::addColumn<QRect>("knopf");
        QTest::addColumn<bool>("fehler");
        // The button lands at window x 110..189 and y 10..33, in the part of the frame that shows.
        QTest::newRow("button in the part that shows") << QRect(100, -20, 400, 200) << QRect(10, 30, 80, 24) << false;
        // The button lands at window x 360..439, beyond the edge at 400.
        QTest::newRow("button beyond the window's edge")
            << QRect(100, -20, 400, 200) << QRect(260, 30, 80, 24) << true;
        // The button lands at window y -10..13, above the top edge.
        QTest::newRow("button above the window's edge") << QRect(100, -20, 400, 200) << QRect(10, 10, 80, 24) << true;
        // A frame wholly outside the window is not checked for what it holds either.
        QTest::newRow("frame parked wholly beyond the edge")
            << QRect(450, 10, 200, 200) << QRect(10, 30, 80, 24) << false;
    }
    void abseitsGehaltenes()
    {
        QFETCH(QRect, rahmen);
        QFETCH(QRect, knopf);
        QFETCH(bool, fehler);
        QWidget fenster;
        fenster.resize(400, 300);
        auto* r = new QFrame(&fenster);
        r->setGeometry(rahmen);
        auto* k = new QPushButton(QStringLiteral("1"), r);
        k->setObjectName(QStringLiteral("knopfPruefling"));
        k->setGeometry(knopf);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        // The frame is passed in a list, as one of the widgets that Fehler leaves out of the place
        // check.
        const QStringList gefunden = FensterPruefung::Fehler(&fenster, {r});
        QVERIFY2(gefunden.isEmpty() != fehler, qPrintable(gefunden.join(QLatin1Char('\n'))));
        // Every message must name the button, so the frame itself is never reported.
        for (const QString& zeile : gefunden)
            QVERIFY2(zeile.startsWith(QStringLiteral("knopfPruefling")), qPrintable(zeile));
    }

    // A failure names the widget, its text and both sizes, so the form can
    // be mended from the message alone.
    void meldungNenntWidgetTextUndMasse()
    {
        QWidget fenster;
        fenster.resize(400, 300);
        // Five pixels short of its text, so it yields exactly one message.
        QLabel* l = Label(&fenster, Lang, -5);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        const QStringList gefunden = FensterPruefung::Fehler(&fenster);
        QCOMPARE(gefunden.size(), 1);
        const QString& meldung = gefunden.first();
        // The message starts with the object name, the class in brackets and the quoted text.
        QVERIFY2(meldung.startsWith(QStringLiteral("textLabelPruefling (QLabel) text \"%1\"").arg(Lang)),
                 qPrintable(meldung));
        // The needed width is the measured text width and the width held is the label's own, each
        // followed by "x" and a height.
        QVERIFY2(meldung.contains(QStringLiteral("needs %1x").arg(Breite(l, Lang))), qPrintable(meldung));
        QVERIFY2(meldung.contains(QStringLiteral("has %1x").arg(l->width())), qPrintable(meldung));
    }
};

QTEST_MAIN(tst_FensterPruefung)
#include "tst_FensterPruefung.moc"

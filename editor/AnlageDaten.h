#ifndef ANLAGEDATEN_H
#define ANLAGEDATEN_H

#include <QWidget>

// The layout data editor. For now only the page and the three readers the
// main window calls; the editor with its files follows.
class AnlageDaten : public QWidget
{
    Q_OBJECT
public:
    explicit AnlageDaten(QWidget* parent = nullptr);

    void FahrauftragBeschreibungenLesen();
    void RouteBeschreibungenLesen();
    void KSRKonfigurationLesen();

    // How often each reader ran, so the construction order can be checked.
    QStringList Aufrufe;
};

#endif

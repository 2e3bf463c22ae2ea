#ifndef FAHRREGLER_H
#define FAHRREGLER_H

#include <QWidget>

class QKeyEvent;

// The throttle panel. For now the page and the two operations the main window
// calls; the panel with its table and commands follows.
class Fahrregler : public QWidget
{
    Q_OBJECT
public:
    explicit Fahrregler(QWidget* parent = nullptr);

    void TasteVerarbeiten(QKeyEvent* e);

    int TastenAufrufe = 0;
    int LetzteTaste = 0;

public slots:
    void SlotInfoFahrregler();
};

#endif

#ifndef ANWEISUNGEN_H
#define ANWEISUNGEN_H

#include <QWidget>

// The command panel. For now an empty page; its commands follow.
class Anweisungen : public QWidget
{
    Q_OBJECT
public:
    explicit Anweisungen(QWidget* parent = nullptr);
};

#endif

#pragma once
// Words from outside the program (a controller's module name, a project's tag) written as markup
// whose image is a FIFO: a control that read such a word as markup would block in open() (the
// rescue lets it go on and notes it). A fixture takes this as a second base, calls
// PrepareFifoWords() in SetUp and expects !FifoOpened() in TearDown. With the helpers a test of
// shown words needs: the window shown and painted, and whether a widget lies on its screen.

#include "PipeRescue.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

class FifoMarkupWords {
protected:
    void PrepareFifoWords()
    {
        ASSERT_TRUE(fifoFolder_.isValid());
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo_).constData(), 0600), 0);
        rescue_ = std::make_unique<PipeRescue>(QFile::encodeName(fifo_).toStdString());
    }

    bool FifoOpened() const { return rescue_ && rescue_->Used(); }

    // What a controller might send as a name: an image that is the FIFO, and bold text.
    QString Markup(const char* name) const
    {
        return QStringLiteral("<img src=\"%1\"><b>%2</b>").arg(fifo_, QString::fromUtf8(name));
    }

private:
    QTemporaryDir fifoFolder_;
    const QString fifo_ = QDir(fifoFolder_.path()).filePath(QStringLiteral("picture"));
    std::unique_ptr<PipeRescue> rescue_;
};

inline void ShowAndPaint(QWidget& window)
{
    window.show();
    QApplication::processEvents();
    window.grab();
}

inline bool OnScreen(const QWidget& widget)
{
    const QRect area = widget.screen()->availableGeometry();
    return area.contains(QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()));
}

// Builds every effect page of the three models in the editor, over the init patch of
// each model's first preset slot and the shipped model data, and writes each page as
// one picture for a person to look at: OUTDIR/gt<model>_page<code>.png. Not part of
// the product.
//   rigwright_pagereview OUTDIR [model]

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include "controls/DblVSlider.h"
#include "editor/EditForm.h"
#include "editor/PageTables.h"
#include "patchdata/ModelData.h"
#include "sample/SampleOwner.h"

#include <cstdio>

namespace {

// A mouse event that the pressed chain box gets while the mouse is over widget at.
void ChainMouse(rw::EditForm& editor, QEvent::Type type, int pressed, QWidget* at) {
    QLabel* box = editor.FxBox(pressed);
    const QPoint global = at->mapToGlobal(at->rect().center());
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(box->mapFromGlobal(global)), QPointF(global), Qt::LeftButton, held,
                  Qt::NoModifier);
    QApplication::sendEvent(box, &e);
    QApplication::processEvents();
}

int WriteModel(int model, const QDir& out) {
    rw::SampleOwner owner(model);

    rw::EditForm editor(nullptr);
    editor.ApplyShape();
    editor.SetSource(owner, owner.patch);
    editor.show();
    int written = 0;
    const auto write = [&](int code) {
        editor.State().PageCode = int16_t(code);
        editor.BuildEffectPage(-1);
        QApplication::processEvents();
        const QString file = out.filePath(QString("gt%1_page%2.png").arg(model).arg(code));
        if (!editor.grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return false;
        }
        ++written;
        return true;
    };
    // The master page once more while block 2 is dragged over block 5; the drag
    // then ends back on block 2, which changes nothing.
    const auto writeDrag = [&](int code) {
        editor.State().PageCode = int16_t(code);
        editor.BuildEffectPage(-1);
        ChainMouse(editor, QEvent::MouseButtonPress, 2, editor.FxBox(2));
        ChainMouse(editor, QEvent::MouseMove, 2, editor.FxBox(5));
        const QString file = out.filePath(QString("gt%1_page%2_drag.png").arg(model).arg(code));
        const bool saved = editor.grab().save(file);
        ChainMouse(editor, QEvent::MouseMove, 2, editor.FxBox(2));
        ChainMouse(editor, QEvent::MouseButtonRelease, 2, editor.FxBox(2));
        if (!saved) std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return saved;
    };
    for (const rw::PageStep& row : rw::PageTable(model))
        if (row.kind == rw::StepKind::Page && !write(row.index)) return -1;
    if (!writeDrag(model == rw::FormatGT3 ? 28 : model == rw::FormatGT5 ? 525 : 634)) return -1;
    // The EXP, CTL and first assign pages are built by procedures, not table rows.
    const int assignPages = model == rw::FormatGT3 ? 29 : model == rw::FormatGT5 ? 526 : 635;
    for (int code = assignPages; code < assignPages + 3; ++code) {
        editor.State().AssignNo = 0;
        if (!write(code)) return -1;
    }
    // Assign 1 once more on the second parameter of its target effect, with a source
    // range of 20 to 100 and a target range of a quarter to three quarters of that
    // parameter's, so that the curve has four distinct corners.
    editor.Combo(3)->setCurrentIndex(1);
    editor.Combo3_Click();
    editor.DblVSlider1()->SetMinValue(20);
    editor.DblVSlider1()->SetMaxValue(100);
    const int top = editor.DblVSlider2()->Max();
    editor.DblVSlider2()->SetMinValue(top / 4);
    editor.DblVSlider2()->SetMaxValue(top * 3 / 4);
    editor.DrawAssignCurve();
    const QString curve =
        out.filePath(QString("gt%1_page%2_curve.png").arg(model).arg(assignPages + 2));
    if (!editor.grab().save(curve)) return -1;
    return written;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: rigwright_pagereview OUTDIR [3|5|6]\n");
        return 2;
    }
    if (!rw::LoadSysFiles(QCoreApplication::applicationDirPath().toStdString())) {
        std::fprintf(stderr, "no model data beside the program\n");
        return 1;
    }
    const QDir out(args[1]);
    if (!out.exists() && !QDir().mkpath(args[1])) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(args[1]));
        return 1;
    }
    QList<int> models{rw::FormatGT3, rw::FormatGT5, rw::FormatGT6};
    if (args.size() > 2) models = {args[2].toInt()};
    for (int model : models) {
        const int n = WriteModel(model, out);
        if (n < 0) return 1;
        std::printf("GT-%d: %d pages\n", model, n);
    }
    return 0;
}

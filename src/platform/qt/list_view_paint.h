// SPDX-License-Identifier: GPL-3.0-or-later
// The painting of a report-view list (list_view_paint.cpp): under Fusion,
// cells and scroll bars that look exactly as Qt's own and do less to paint
// again what has not changed; under any other style, Qt's own.
#pragma once

#include <QScrollBar>
#include <QStyledItemDelegate>

namespace platform::qt {

// Whether `widget` is painted by Fusion, whose item and scroll bar painting
// the list's own cells and bars repeat (otherwise they leave it to the style).
bool PaintsAsFusion(const QWidget& widget);

QStyledItemDelegate* NewCellDelegate(QObject* parent);
QScrollBar* NewListScrollBar(Qt::Orientation orientation, QWidget* parent);

}  // namespace platform::qt

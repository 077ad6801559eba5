#ifndef LOXA_GUI_WINDOW_OBJECT_NAMES_H
#define LOXA_GUI_WINDOW_OBJECT_NAMES_H

/**
 * @file
 * @brief Naming the widgets of a form, by which its on_<object>_<signal> slots are
 * connected and its tests find them.
 */

#include <QLatin1String>
#include <QObject>

namespace loxa::gui {

/// @p object with the object name @p name.
template <typename Object> Object* named(Object* object, const char* name) {
    object->setObjectName(QLatin1String(name));
    return object;
}

} // namespace loxa::gui

#endif

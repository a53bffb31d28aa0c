// SPDX-License-Identifier: GPL-2.0-or-later
// The Edit menu's side of the history: Undo and Redo sensitive while there is a step to take,
// with a tooltip that names it ("Undo painting 3 lines"), and the status bar's note of a step
// taken ("Undone: painting 3 lines").
#include "shell/undo_menu.h"

#include <array>
#include <string>

#include <glib/gi18n.h>

#include "core/holders.h"
#include "shell/controls.h"
#include "shell/state.h"
#include "shell/support.h"

namespace {

// `format`, a translated text with one %d, filled with `count`.
std::string undo_counted(const char *format, int count)
{
    return StringHolder(g_strdup_printf(format, count)).get();
}

// The words after "Undo" and "Redo" that name a step.
std::string undo_describe(const UndoStepName &step)
{
    switch (step.action) {
    case UndoAction::paint_lines:
        return undo_counted(ngettext("painting %d line", "painting %d lines", step.count),
                            step.count);
    case UndoAction::erase_lines:
        return undo_counted(ngettext("erasing %d line", "erasing %d lines", step.count),
                            step.count);
    case UndoAction::repeat_block: return _("repeating a block");
    case UndoAction::color_bar: return _("changing the color of a bar");
    case UndoAction::add_bar: return _("adding a bar");
    case UndoAction::remove_bar: return _("removing a bar");
    case UndoAction::delete_all_bars: return _("deleting all bars");
    case UndoAction::edit_bar: return _("editing a bar");
    case UndoAction::copy_side: return _("copying a border onto the other");
    case UndoAction::swap_sides: return _("swapping the borders");
    case UndoAction::mirror_lines: return _("mirroring lines");
    case UndoAction::move_lines: return _("moving lines");
    case UndoAction::cut_lines:
        return undo_counted(ngettext("cutting %d line", "cutting %d lines", step.count),
                            step.count);
    case UndoAction::paste_lines:
        return undo_counted(ngettext("pasting %d line", "pasting %d lines", step.count),
                            step.count);
    case UndoAction::extend_picture: return _("extending the picture");
    case UndoAction::base_color: return _("changing the base color");
    case UndoAction::load_picture: return _("loading a picture");
    case UndoAction::reload_picture: return _("reloading the picture");
    case UndoAction::fill_ramp:
        return undo_counted(ngettext("filling %d line with a ramp", "filling %d lines with a ramp",
                                     step.count),
                            step.count);
    }
    return {};
}

// What an Edit menu item shows: whether it is sensitive and the step its tooltip names.
struct UndoItemLook {
    bool sensitive;
    UndoAction action;
    int count;
    bool operator==(const UndoItemLook &) const = default;
};

// The look of Undo and of Redo as last set, so a step like the one before it (a key after
// a key) costs no new tooltip.
std::array<std::optional<UndoItemLook>, 2> undo_item_looks;

// Sensitive with a tooltip naming the step while there is one, else insensitive without.
void undo_update_item(const char *name, const char *format,
                      const std::optional<UndoStepName> &step, std::optional<UndoItemLook> &shown)
{
    const UndoItemLook look = step ? UndoItemLook{true, step->action, step->count}
                                   : UndoItemLook{false, UndoAction::paint_lines, 0};
    if (shown == look)
        return;
    GtkWidget *item = lookup_widget(window_main, name);
    auto *tooltips = GTK_TOOLTIPS(lookup_widget(window_main, "tooltips"));
    if (!item || !tooltips)
        return;
    gtk_widget_set_sensitive(item, look.sensitive);
    const StringHolder tip(step ? g_strdup_printf(format, undo_describe(*step).c_str()) : nullptr);
    gtk_tooltips_set_tip(tooltips, item, tip.get(), nullptr);
    shown = look;
}

}  // namespace

void undo_menu_update(const std::optional<UndoStepName> &undo,
                      const std::optional<UndoStepName> &redo)
{
    undo_update_item("menuitem_undo", _("Undo %s"), undo, undo_item_looks[0]);
    undo_update_item("menuitem_redo", _("Redo %s"), redo, undo_item_looks[1]);
}

void undo_menu_report_taken(const UndoStepName &step, bool undone)
{
    const StringHolder text(g_strdup_printf(undone ? _("Undone: %s") : _("Redone: %s"),
                                            undo_describe(step).c_str()));
    controls_report_info(text.get());
}

// Placeholder until the module is written.
#include "shell/controls.h"

void controls_update_main_statusbar(const char *) {}
void controls_show_message_dialog(const char *, int) {}
gboolean controls_get_user_confirmation(const char *) { return 0; }
void controls_update_main_window_title(const char *) {}
void controls_set_start_window_title(GtkWidget *) {}
void controls_attach_icon_to_window(GtkWidget *) {}
GdkPixbuf * controls_new_icon_pixbuf() { return nullptr; }
GtkWidget * create_dialog_yes_no_confirmation() { return nullptr; }
std::string controls_format_build_date(const char *) { return {}; }

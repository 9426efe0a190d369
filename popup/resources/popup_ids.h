/* Resource numbers of TrilunePopup: its templates by language, the
 * background picture and the control numbers. */
#ifndef TRILUNE_POPUP_RESOURCES_POPUP_IDS_H
#define TRILUNE_POPUP_RESOURCES_POPUP_IDS_H

#include "platform/dialog_table.h"

#define IDD_POPUP_EN 131
#define IDD_POPUP_DE 211
#define IDD_POPUP_IT 214
#define IDD_POPUP_SV 215
/* The templates in the order of a row of the dialog table: one layout per
 * language, for both orientations. */
#define TEMPLATES_POPUP DIALOG_TEMPLATES_PER_LANGUAGE(IDD_POPUP)

#define IDB_POPUP_BACKGROUND 134

/* Profile button of slot k is 1007 + k. */
#define IDC_POPUP_SLOT_1 1008
#define IDC_POPUP_SLOT_2 1009
#define IDC_POPUP_SLOT_3 1010
#define IDC_POPUP_SLOT_4 1011
#define IDC_POPUP_SLOT_5 1012
#define IDC_POPUP_CANCEL 2
#define IDC_POPUP_SYNC 1017
#define IDC_POPUP_SETUP 1016
#define IDC_POPUP_ABOUT 1015
#define IDC_POPUP_STATUS 1036

#endif

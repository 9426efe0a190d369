/* Resource numbers of the Today plug-in Trilune: icons, bitmaps, the
 * quick-switch chooser, the options dialog the Today screen shows, and the
 * window class name string. Shared by the resource script and the code. */
#ifndef TRILUNE_TODAY_RESOURCES_TODAY_IDS_H
#define TRILUNE_TODAY_RESOURCES_TODAY_IDS_H

#define IDI_OPTIONS 132
#define IDI_AUTO_PROFILE 196
#define IDI_QUICK_SWITCH 198
#define IDI_AUTO_MODE_ON 211
#define IDI_AUTO_MODE_OFF 212

#define IDB_QUICK_SWITCH_PANEL 209
#define IDB_APP_SKIN 213
#define IDB_SYNC_SKIN 215

#define IDD_QUICK_SWITCH 197
#define IDD_TODAY_OPTIONS 500

#define IDS_CLASS_NAME 2003

/* Quick-switch chooser. */
#define IDC_QS_10_MIN 1059
#define IDC_QS_15_MIN 1060
#define IDC_QS_30_MIN 1061
#define IDC_QS_1_HOUR 1058

#endif

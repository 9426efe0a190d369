/* Resource numbers of TriluneTray: its notification-area icons. */
#ifndef TRILUNE_TRAY_RESOURCES_TRAY_IDS_H
#define TRILUNE_TRAY_RESOURCES_TRAY_IDS_H

#define IDI_TRAY_PRODUCT 132
#define IDI_TRAY_AUTO_PROFILE 196
/* The icon of slot k (1 to 5) is 218 + k. */
#define IDI_TRAY_SLOT_1 219
#define IDI_TRAY_SLOT_2 220
#define IDI_TRAY_SLOT_3 221
#define IDI_TRAY_SLOT_4 222
#define IDI_TRAY_SLOT_5 223

#endif

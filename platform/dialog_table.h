/* The table of a module's dialogs: an RCDATA resource of its resource
 * script that says which templates are one dialog in its languages and
 * orientations, and how the shell shows it. Whatever shows a module's
 * dialogs without running its code reads it (the simulator's render and
 * gallery); the module's own code knows its dialogs from the same macros of
 * its resource-number header.
 *
 * One row per dialog, each DIALOG_TABLE_ROW_WORDS 16-bit words: the flags,
 * then the templates for English, English landscape, German, German
 * landscape, Italian, Italian landscape, Swedish, Swedish landscape. A
 * dialog with one layout for a language or an orientation names the same
 * template twice. Plain #defines only, so that the resource compiler reads
 * it.
 */
#ifndef TRILUNE_PLATFORM_DIALOG_TABLE_H
#define TRILUNE_PLATFORM_DIALOG_TABLE_H

#define IDR_DIALOG_TABLE 1

#define DIALOG_TABLE_ROW_WORDS 9
#define DIALOG_TABLE_FLAGS 0     /* word of the row holding the flags */
#define DIALOG_TABLE_TEMPLATES 1 /* word of the row where the templates start */
#define DIALOG_TABLE_TEMPLATE_COUNT 8
/* Where a language's portrait template stands among the templates; its
 * landscape template follows it. */
#define DIALOG_TABLE_ENGLISH 0
#define DIALOG_TABLE_GERMAN 2
#define DIALOG_TABLE_ITALIAN 4
#define DIALOG_TABLE_SWEDISH 6

/* Flags. */
#define DIALOG_SIZED_FULL_SCREEN 0x0001 /* the shell sizes it to the full screen */

/* The templates of a row from the resource numbers of a dialog named
 * NAME_EN, NAME_EN_LANDSCAPE, NAME_DE, ... NAME_SV_LANDSCAPE; of one with a
 * template per language for both orientations (NAME_EN, NAME_DE, NAME_IT,
 * NAME_SV); of one with a single template. */
#define DIALOG_TEMPLATES(name) \
  name##_EN, name##_EN_LANDSCAPE, name##_DE, name##_DE_LANDSCAPE, \
  name##_IT, name##_IT_LANDSCAPE, name##_SV, name##_SV_LANDSCAPE
#define DIALOG_TEMPLATES_PER_LANGUAGE(name) \
  name##_EN, name##_EN, name##_DE, name##_DE, name##_IT, name##_IT, name##_SV, name##_SV
#define DIALOG_ONE_LAYOUT(id) id, id, id, id, id, id, id, id

#endif

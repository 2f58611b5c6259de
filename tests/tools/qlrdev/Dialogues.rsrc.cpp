#include 'QLRCocoaDialogs.h'

#define begin_dialog(n,c,l,w,t,h) [] { static const DialogDefinition kHead{n, c, l, t, w, h}; static const DialogItemDefinition kItems[] = {
#define add_dialog_item(i,n,p,l,w,t,h) DialogItemDefinition{i, std::int16_t(p + 0), l, t, w, h, n},
#define end_dialog() DialogItemDefinition{} }; static const DialogDefinition kDialog = [] { DialogDefinition d = kHead; d.items = std::span<const DialogItemDefinition>(kItems, sizeof kItems / sizeof kItems[0] - 1); return d; }(); return &kDialog; }();


	switch (theDialogID)
	{
		case 900 :
			return begin_dialog("Alerte", 2, 41, 400, 45, 113)
						add_dialog_item(1, "OK", kItemTypeDefaultButton, 287, 100, 82, 20)
						add_dialog_item(2, "\001,", kItemTypePopUpItem, 22, 160, 12, 20)
						add_dialog_item(3, "Actif", kItemTypeCheckBox, 20, 100, 40, 16)
						end_dialog()
		case 901 :
			return begin_dialog("Vide", -1, 0, 300, 0, 400)
						end_dialog()
		case 902 :
			return begin_dialog("Divers", 5, 0, 300, 0, 400)
						add_dialog_item(1, "Dit \"oui\" \\ é", kItemTypeStaticText, 10, 190, 10, 16)
						add_dialog_item(2, "\000Ä", kItemTypeIcon, 10, 32, 60, 32)
						add_dialog_item(3, "\003Á", , 10, 100, 100, 20)
						add_dialog_item(4, "", , 0, 0, 0, 0)
						end_dialog()
		case 903 :
			return begin_dialog("Coupé", 0, 0, 300, 0, 400)
						end_dialog()

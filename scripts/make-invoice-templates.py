#!/usr/bin/env python3
"""Writes the document-maker templates of quotes, delivery notes and invoices into app/data.

One template per folder the group copies into its "Modèles": quotes, delivery notes, and invoices
by VAT regime (with or without the artist-author withholding). Templates are Mac Roman text with
CR line ends, their fields between "<" and ">". Run it again after changing a text here.
"""
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent / "app" / "data" / "Modèles"

STYLES = [
    "STYLE\tNAME=vendeur\tFONT=Helvetica\tSIZE=13\tFACE=B",
    "STYLE\tNAME=titre\tFONT=Helvetica\tSIZE=15\tFACE=B\tCOLOR=\"20,50,110\"",
    "STYLE\tNAME=corps\tFONT=Helvetica\tSIZE=9",
    "STYLE\tNAME=gras\tFONT=Helvetica\tSIZE=9\tFACE=B",
    "STYLE\tNAME=entete\tFONT=Helvetica\tSIZE=8\tFACE=B",
    "STYLE\tNAME=ligne\tFONT=Helvetica\tSIZE=8",
    "STYLE\tNAME=petit\tFONT=Helvetica\tSIZE=7",
    "STYLE\tNAME=total\tFONT=Helvetica\tSIZE=10\tFACE=B",
]


def column(name, width, title, content, justif="RIGHT"):
    w = "" if width is None else f"\tWIDTH={width}"
    return (f"COLUMN\tNAME={name}{w}\tTITLE={title}\tTITLE_STYLE=entete\tTITLE_HJUSTIF={justif}"
            f"\tCONTENT={content}\tCONTENT_STYLE=ligne\tCONTENT_HJUSTIF={justif}")


def quoted(content):
    """A comma separates parameters: a text that holds one goes between quotes."""
    return f'"{content}"' if "," in content else content


def text(y, content, style="corps", left=0, right=None, justif="LEFT", height=12):
    r = "\tRIGHT_R=0" if right is None else f"\tRIGHT={right}"
    return (f"TEXT\tSTYLE={style}\tTOP={y}\tBOTTOM={y + height}\tLEFT={left}{r}\tHJUSTIF={justif}"
            f"\tTEXT={quoted(content)}")


def text_from_bottom(b, content, style="petit", justif="LEFT", left=0, height=9):
    return (f"TEXT\tSTYLE={style}\tTOP_B={b + height}\tBOTTOM_B={b}\tLEFT={left}\tRIGHT_R=0"
            f"\tHJUSTIF={justif}\tTEXT={quoted(content)}")


def seller():
    return [
        text(0, "<S_SOCIETE>", "vendeur", right=300, height=16),
        text(19, "<S_NOMCOMPLET>", right=300),
        text(31, "<S_ADRESSE>", right=300),
        text(43, "T\u00e9l. : <S_TEL>    Courriel : <S_MAIL>", right=300),
        text(55, "SIRET : <S_SIRET>    Code APE : <S_APE>", "petit", right=300, height=10),
    ]


def client(label):
    lines = [text(98, label, "entete", left=290, height=10)]
    lines.append(text(110, "<F_ADRESSE1>", "gras", left=290))
    for n in range(2, 7):
        lines.append(text(110 + 12 * (n - 1), f"<F_ADRESSE{n}>", left=290))
    lines += [
        "GOTO\tTEST=EQUAL\tVALUE1=<F_NII>\tVALUE2=\tTRUE=sans_nii",
        text(182, "N\u00b0 TVA intracommunautaire : <F_NII>", "petit", left=290, height=10),
        "LABEL\tNAME=sans_nii",
    ]
    return lines


def title(kind_title, number, date):
    # Under the seller's block, which a long company name may widen.
    return [text(70, f"{kind_title} n\u00b0 <{number}> du <{date}>", "titre", left=120, justif="RIGHT", height=20)]


def footer():
    return [
        text_from_bottom(0, "<S_SOCIETE> \u2014 <S_ADRESSE> \u2014 SIRET <S_SIRET>", justif="CENTER"),
        text_from_bottom(0, "Page <NOPAGE>", justif="RIGHT", left=400),
    ]


TABLE = "\tHHEIGHT=18\tLHEIGHT=16\tHBKGCOLOR=\"225,230,240\"\tLSEP=OUI\tLCOLOR=LIGHTGRAY"


def lines_block(columns, first_top, next_top, fit_first, full_first, fit_next, full_next, next_title):
    """The lines, carried over as many pages as they need; the totals follow on the last page."""
    cols = "".join(f"\tCOLUMN={c}" for c in columns)

    def table(top, first, lines):
        return f"TABLE{cols}\tTOP={top}\tFIRSTLINE={first}\tLINES={lines}{TABLE}"

    def page_of(full, label):
        # PAGE: the lines this page holds, at most `full`.
        return [f"SET\tNAME=PAGE\tVALUE={full}",
                f"GOTO\tTEST=SUP\tVALUE1=<RESTE>\tVALUE2={full}\tTRUE={label}",
                "SET\tNAME=PAGE\tVALUE=<RESTE>",
                f"LABEL\tNAME={label}"]

    return [
        "SET\tNAME=RESTE\tVALUE=<F_LNBR>",
        f"GOTO\tTEST=SUP\tVALUE1=<RESTE>\tVALUE2={fit_first}\tTRUE=plusieurs_pages",
        table(first_top, 1, "<RESTE>"),
        "GOTO\tLABEL=totaux",
        "LABEL\tNAME=plusieurs_pages",
    ] + page_of(full_first, "premiere_page") + [
        table(first_top, 1, "<PAGE>"),
        "SET\tNAME=RESTE\tVALUE=<RESTE>\tDECREMENT=<PAGE>",
        "LABEL\tNAME=page_suivante",
        text_from_bottom(16, "Suite page suivante\u2026", "corps", justif="RIGHT", height=12),
    ] + footer() + [
        "NEWPAGE",
        text(0, next_title, "gras", justif="RIGHT"),
        "GOTO\tTEST=SUPEQUAL\tVALUE1=0\tVALUE2=<RESTE>\tTRUE=totaux_seuls",
        f"GOTO\tTEST=SUP\tVALUE1=<RESTE>\tVALUE2={fit_next}\tTRUE=page_pleine",
        table(next_top, "CONTINUE", "<RESTE>"),
        "GOTO\tLABEL=totaux",
        "LABEL\tNAME=page_pleine",
    ] + page_of(full_next, "suite_pleine") + [
        table(next_top, "CONTINUE", "<PAGE>"),
        "SET\tNAME=RESTE\tVALUE=<RESTE>\tDECREMENT=<PAGE>",
        "GOTO\tLABEL=page_suivante",
    ]


PRICED_COLUMNS = [
    column("ref", 62, "R\u00e9f.", "<F_LREF>", "LEFT"),
    column("designation", None, "D\u00e9signation", "<F_LLIB>", "LEFT"),
    column("qte", 40, "Qt\u00e9", "<F_LQTE>"),
    column("pu", 62, "P.U. HT", "<F_LPU2d>"),
    column("remise", 38, "Remise", "<F_L%>"),
    column("tva", 38, "TVA", "<F_LTX>"),
    column("total", 70, "Total HT", "<F_LTOT>"),
]
PRICED = ["ref", "designation", "qte", "pu", "remise", "tva", "total"]
UNTAXED = ["ref", "designation", "qte", "pu", "remise", "total"]
DELIVERED_COLUMNS = [
    column("ref", 70, "R\u00e9f.", "<F_LREF>", "LEFT"),
    column("designation", None, "D\u00e9signation", "<F_LLIB>", "LEFT"),
    column("qte", 60, "Quantit\u00e9", "<F_LQTE>"),
]

VAT_COLUMNS = [
    column("taux", 60, "Taux TVA", "<F_TX>"),
    column("base", 80, "Base HT", "<F_HT>"),
    column("montant", 80, "Montant TVA", "<F_TVA>"),
]


def totals(top, rows):
    """Label and amount rows at the right, the last one in bold."""
    out = []
    for i, (label, value) in enumerate(rows):
        style = "total" if i == len(rows) - 1 else "corps"
        y = top + 15 * i
        out.append(text(y, label, style, left=330, right=420, height=13))
        out.append(text(y, f"{value} \u20ac", style, left=420, justif="RIGHT", height=13))
    return out


def vat_summary(top, suffix):
    # As many rows as the document has rates (up to four).
    out = ["SET\tNAME=TAUX\tVALUE=1"]
    for n in range(2, 5):
        out += [f"GOTO\tTEST=EQUAL\tVALUE1=<F_NTX{n}>\tVALUE2=\tTRUE=taux_comptes{suffix}",
                f"SET\tNAME=TAUX\tVALUE={n}"]
    out += [f"LABEL\tNAME=taux_comptes{suffix}",
            f"TABLE\tCOLUMN=taux\tCOLUMN=base\tCOLUMN=montant\tTOP={top}\tRIGHT=220\tFIRSTLINE=1\tLINES=<TAUX>"
            "\tHHEIGHT=16\tLHEIGHT=14\tHBKGCOLOR=\"225,230,240\""]
    return out


def mentions(top, suffix, invoice=True):
    out = [text(top, "<F_FORMULE_TVA>", "gras")]
    if invoice:
        out += [
            text(top + 16, "Conditions de r\u00e8glement : <F_MODALITE>"),
            text(top + 28, "\u00c9ch\u00e9ance : <F_ECH>"),
            f"GOTO\tTEST=EQUAL\tVALUE1=<F_MODE>\tVALUE2=\tTRUE=sans_mode{suffix}",
            text(top + 28, "Mode de r\u00e8glement : <F_MODE>", left=160),
            f"LABEL\tNAME=sans_mode{suffix}",
            text(top + 44, "Escompte pour paiement anticip\u00e9 : n\u00e9ant.", "petit", height=9),
            text(top + 54, "En cas de retard de paiement, des p\u00e9nalit\u00e9s sont exigibles au taux de trois fois"
                 " le taux d'int\u00e9r\u00eat l\u00e9gal (art. L441-10 du Code de commerce).", "petit", height=9),
            text(top + 64, "Pour les clients professionnels, une indemnit\u00e9 forfaitaire pour frais de"
                 " recouvrement de 40 \u20ac est due en sus (art. D441-5 du Code de commerce).", "petit", height=9),
        ]
    return out


def author_block(top, vat_withheld):
    rows = [
        text(top, "Pr\u00e9compte des cotisations sociales (<A_ORG> \u2014 n\u00b0 <A_NO>)", "gras"),
        text(top + 13, "Base : <P_B> \u20ac", "ligne", height=10),
        text(top + 24, "Assurance sociale <P_TS> % : <P_SOC> \u20ac    Vieillesse <P_TV> % : <P_AVP> \u20ac", "ligne",
             height=10),
        text(top + 35, "CSG <P_TC> % sur <P_BC> % : <P_CSG> \u20ac    CRDS <P_TR> % sur <P_BR> % : <P_CRDS> \u20ac",
             "ligne", height=10),
        text(top + 46, "Formation professionnelle <P_TF> % : <P_FOR> \u20ac    Total pr\u00e9compt\u00e9 : <P_TOT> \u20ac",
             "ligne", height=10),
        text(top + 57, "Contributions du diffuseur : <P_DIFC> \u20ac et <P_DIFFP> \u20ac \u2014 \u00e0 verser \u00e0"
             " l'organisme : <P_DIFT> \u20ac", "ligne", height=10),
    ]
    if vat_withheld:
        rows.append(text(top + 68, "TVA retenue par le diffuseur : <A_TVAR> \u20ac    TVA conserv\u00e9e : <A_TVAF> \u20ac",
                         "ligne", height=10))
    return rows


def reference():
    return ["GOTO\tTEST=EQUAL\tVALUE1=<F_REF>\tVALUE2=\tTRUE=sans_reference",
            text(196, "R\u00e9f\u00e9rence : <F_REF>", "corps", right=280),
            "LABEL\tNAME=sans_reference"]


def document(kind, regime=1, author=False):
    if kind == "devis":
        head = title("Devis", "F_DNUM", "F_DDATE")
        label, cont = "Client", "Devis n\u00b0 <F_DNUM> (suite)"
    elif kind == "bl":
        head = title("Bon de livraison", "F_BNUM", "F_BDATE")
        label, cont = "Livr\u00e9 \u00e0", "Bon de livraison n\u00b0 <F_BNUM> (suite)"
    else:
        head = title("Facture", "F_NUM", "F_DATE")
        label, cont = "Factur\u00e9 \u00e0", "Facture n\u00b0 <F_NUM> (suite)"
    out = ["REM\tMod\u00e8le de document de Quillora"] + STYLES
    if kind == "bl":
        out += DELIVERED_COLUMNS
        columns = ["ref", "designation", "qte"]
    else:
        out += PRICED_COLUMNS + VAT_COLUMNS
        columns = UNTAXED if regime == 2 else PRICED
    out += seller() + head + client(label)
    if kind == "bl":
        out += reference()
        out += lines_block(columns, 214, 20, 30, 30, 40, 42, cont)
        out += ["LABEL\tNAME=totaux_seuls", "LABEL\tNAME=totaux"]
        out += [text_from_bottom(60, "Marchandises re\u00e7ues en bon \u00e9tat, le :", "corps", height=12),
                text_from_bottom(44, "Signature du client :", "corps", height=12)]
        return out + footer()
    extra = 78 if author else 0
    bottom = 560 - extra
    fit_first = (bottom - 214 - 18) // 16
    out += reference()
    out += lines_block(columns, 214, 20, fit_first, 30, (bottom - 20 - 18) // 16, 42, cont)
    # The totals under the lines: where the last page's lines end at most, or at the top of a page
    # of their own.
    out += ["LABEL\tNAME=totaux_seuls"] + closing(kind, regime, author, 30, "_haut") + ["GOTO\tLABEL=fin"]
    out += ["LABEL\tNAME=totaux"] + closing(kind, regime, author, bottom + 6, "") + ["LABEL\tNAME=fin"]
    return out + footer()


def closing(kind, regime, author, top, suffix):
    out = []
    if regime == 2:
        out += totals(top, [("Total HT", "<F_TOTALHT>"), ("Net \u00e0 payer", "<F_TOTALTTC>")])
    else:
        out += vat_summary(top, suffix)
        out += totals(top, [("Total HT", "<F_TOTALHT>"), ("Total TVA", "<F_TOTALTVA>"),
                            ("Total TTC", "<F_TOTALTTC>")])
    y = top + 52
    if author:
        out += author_block(y, regime == 3)
        out += totals(y + 84, [("Net \u00e0 payer", "<A_NET>")])
        y += 84
    if kind == "devis":
        out += [text(y + 8, "<F_FORMULE_TVA>", "gras"),
                text(y + 30, "Bon pour accord, date et signature du client :", "corps")]
    else:
        out += mentions(y + 8, suffix)
    return out


def write(path, lines):
    path.parent.mkdir(parents=True, exist_ok=True)
    data = "\r".join(lines) + "\r"
    path.write_bytes(data.encode("mac_roman"))


def main():
    write(ROOT / "Devis" / "Devis.txt", document("devis"))
    write(ROOT / "Bons de livraison" / "Bon de livraison.txt", document("bl"))
    regimes = {"TVA": 1, "TVA non applicable": 2, "TVA retenue \u00e0 la source": 3}
    for folder, regime in regimes.items():
        write(ROOT / "Factures" / folder / "Facture.txt", document("facture", regime))
    authors = {"Pr\u00e9compte - TVA": 1, "Pr\u00e9compte - TVA non app": 2, "Pr\u00e9compte - TVA retenue": 3}
    for folder, regime in authors.items():
        write(ROOT / "Factures" / folder / "Facture.txt", document("facture", regime, author=True))


if __name__ == "__main__":
    main()

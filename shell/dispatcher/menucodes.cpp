/*
 * Describes what each menu code opens in one compile-time table and finds the row for a code.
 * Small constexpr helpers build the rows: some make single arguments, entry() fills a whole
 * MenuCode, and opener(), report(), formClass() and window() each fix the kind and leave unused
 * fields null or None. The rows are descriptions only; nothing is opened here. menuCodes() gives
 * the whole table in its written order, while findMenuCode() goes through a hash built on its
 * first call. Both hand out the same static rows, which stay valid and unchanged for the whole
 * run.
 */
#include "shell/dispatcher/menucodes.h"

#include <QHash>

namespace vexa::shell {

namespace {

using Kind = MenuArgument::Kind;

// These short names let a table row stay on one line. The flags of a row are joined with |, as in
// Query | Sender, and a plain 0 means that none is set. They are unsigned like the flags parameter
// of entry(), so no row needs a cast.
constexpr unsigned Query = MenuCode::Query;
// In the table this stands alone, on cekAc and senAc rows that also name a cIslemTur. The codes
// 200606 and 200706 use the same two openers with no flag and no argument, so the flag, not the
// opener's name, tells these rows apart.
constexpr unsigned New = MenuCode::New;
// Set alone, as for 1510, or together with Query, as for 0201. It is independent of the arguments:
// 1901 has it and passes none.
constexpr unsigned Sender = MenuCode::Sender;
// Used only on form class rows: 3411, 3416 and 3426. Other formClass() rows leave their flags at
// 0.
constexpr unsigned Modal = MenuCode::Modal;

// The common maker of all arguments. The kind decides which of the other fields mean something, so
// a reader must look at the kind first: a null text or a number of 0 may simply be unused. The
// helpers below exist so that a row cannot pair a kind with the wrong field; use them in the table
// instead of calling this directly.
constexpr MenuArgument argument(Kind kind, const char *name, const char *text = nullptr, int number = 0)
{
    // Designated initialisers must follow the order in which MenuArgument declares its fields, so
    // reordering the struct means reordering this line too.
    return {.kind = kind, .name = name, .text = text, .number = number};
}

// An argument that is present or absent and carries no value of its own. Leaving it out of a row
// is the other state: 131304 opens StokBakiyeSorAc without any, 131305 adds lDetay and 131306 adds
// lEnvanter.
constexpr MenuArgument flag(const char *name)
{
    // Text stays null and number 0; neither says anything about the flag, and the 0 must not be
    // read as "off".
    return argument(Kind::Flag, name);
}

// A fixed string handed over under `name`. This is what lets one opener serve many codes: 0201 to
// 0207 all name carikart2Ac and differ only in the letter given for cCKP. Values made of digits
// belong here too when their exact spelling counts: "01" for cno would lose its leading zero as a
// number.
constexpr MenuArgument text(const char *name, const char *value)
{
    // Values such as "Alış" hold letters outside ASCII, so this source must be compiled with UTF-8
    // literals for their bytes to agree with what findMenuCode() assumes for the codes.
    return argument(Kind::Text, name, value);
}

// A whole number handed over under `name`, used for nIslem in the mhEntegrasyonAc and XmlAktarAc
// rows. The values do not follow the order of the codes: 231501 has 0, 231502 has 8 and 231503 has
// 1. They therefore have to be written out in each row and cannot be counted up from the code.
constexpr MenuArgument number(const char *name, int value)
{
    // The text is null on purpose. Zero is a real value here, as in 231501, so only the kind tells
    // it from an argument that has no number.
    return argument(Kind::Number, name, nullptr, value);
}

// An argument whose value is a date that the table cannot hold, since its rows are constants fixed
// at compile time. The row keeps just the name and the kind, and whoever reads the row has to
// supply the date. A row may ask for it under more than one name: 200902 does so for dTarih and
// dVade.
constexpr MenuArgument workingDate(const char *name)
{
    // No text or number goes with it; a date written here would be the same on every day the
    // program runs.
    return argument(Kind::WorkingDate, name);
}

// Marks an argument by kind alone, as no text or number could express it. It differs from
// text(name, ""), which would be a Text argument with an empty string. Only 3202 uses it, for
// aKodlar, aAdlar and aTelefonlar, and its fourth argument is an ordinary text.
constexpr MenuArgument oneEmptyEntry(const char *name)
{
    // As with a flag, the name is the only field filled besides the kind.
    return argument(Kind::OneEmptyEntry, name);
}

// An SQL condition that goes with the row, such as isnull(USTSISNO,'')='' for 0307. It often
// splits one opener between two codes: 0808 and 0809 both name receteAc, one with REVIZE<>'E' and
// the other with REVIZE='E'. Because isnull turns a missing REVIZE into 'H', such records fall
// under 0808, and each record belongs to exactly one of the two.
constexpr MenuArgument where(const char *sql)
{
    // The name is null, unlike in the other kinds, so code that walks through the arguments must
    // check the kind before it uses the name. The SQL is a constant of this table and holds no
    // user input; keep it so when adding rows.
    return argument(Kind::Condition, nullptr, sql);
}

// Names two columns instead of a name and a value. The rows 0305 and 1707 use it, with TEKN and
// TEKN2 or GORUSEN and GORUSEN2, next to a cModul text. Their neighbours 0304 and 1706 name the
// same openers without it, so this argument and cModul are the whole difference between the two
// entries of each pair.
constexpr MenuArgument ownPersonnel(const char *column, const char *orColumn)
{
    // The second column travels in the text field. For this kind the text is therefore a column
    // name and must not be handed over as a value.
    return argument(Kind::OwnPersonnel, column, orColumn);
}

// Fills a complete row; the four makers below call it so that the table never spells out unused
// fields. `target` means something different for each kind: an opener's name, a report code or a
// form class, and null for a window action. A row has room for four arguments, and those not given
// are value-initialised. A fifth would not compile, so a row that needs more calls for a larger
// array here and in MenuCode.
constexpr MenuCode entry(const char *code, MenuActionKind kind, const char *target, const char *module,
                         WindowAction window, unsigned flags, std::array<MenuArgument, 4> arguments = {})
{
    // Everything has to be a constant expression, because the table is constexpr: the strings are
    // literals and the calls are evaluated by the compiler. A mistake such as too many arguments
    // thus shows when building, not when a user picks the entry.
    return {.code = code,
            .kind = kind,
            .target = target,
            .module = module,
            .window = window,
            .flags = flags,
            .arguments = arguments};
}

// A row that names an opener function, with its flags and up to four arguments. The flags come
// before the arguments and have no default, so a row without any must write 0. The same name may
// stand in many rows: furetimharAc serves 0804 with cno "01" and cObjKod "0051", and 1101 with
// "03" and "0050". The name alone therefore does not identify a menu entry; its code does.
template<typename... Arguments>
constexpr MenuCode opener(const char *code, const char *name, unsigned flags, Arguments... arguments)
{
    // The arguments keep the order of the row: for 0305 the first place holds the personnel
    // columns, the second cModul, and two places stay empty. With none given the braces are empty
    // and all four are. The module is null; an opener that needs one gets it as a cModul text, as
    // 200102 does.
    return entry(code, MenuActionKind::Opener, name, nullptr, WindowAction::None, flags, {arguments...});
}

// A row for a report, which needs its report code and a module and takes neither flags nor
// arguments. Both names are written out because one cannot be derived from the other: 020801 pairs
// R_CARI_KARTLIS with M_CARI_KARTLIS, but 111406 pairs R_STOKPRIMF with M_FATURA_PRIML. A new
// report row has to give the two in this order; as both are plain strings, the compiler does not
// notice when they are swapped.
constexpr MenuCode report(const char *code, const char *reportCode, const char *module)
{
    // This is the only maker that fills the module field, so elsewhere in the table it is null.
    return entry(code, MenuActionKind::Report, reportCode, module, WindowAction::None, 0);
}

// A row that names a form by its class. It has no parameter for arguments; a form that needs some
// has to be reached through an opener row instead. The flags default to 0, since few of these rows
// set one.
constexpr MenuCode formClass(const char *code, const char *className, unsigned flags = 0)
{
    // The class name is kept as spelled, and the spelling is not uniform: both Tfdevir and TFKURR
    // occur. Whatever resolves it has to match these strings, and a typing error is not caught
    // when compiling.
    return entry(code, MenuActionKind::FormClass, className, nullptr, WindowAction::None, flags);
}

// A row for an action of the program's own windows, picked by an enumerator instead of a name, so
// a misspelt action does not compile. Several codes may share one action: 3501 and "Çıkış" both
// close, while 342501 to 342503 share GnlApp and are told apart only by their cApp text, which
// repeats the code.
template<typename... Arguments>
constexpr MenuCode window(const char *code, WindowAction action, Arguments... arguments)
{
    // Target and module are null for this kind, so the kind has to be checked before either is
    // used as a string. The flags are fixed at 0.
    return entry(code, MenuActionKind::Window, nullptr, nullptr, action, 0, {arguments...});
}

// The menu's behaviour: what each code opens and with which arguments. The
// menu rows (YMENUSYS) carry only codes, captions and right codes.
constexpr MenuCode codes[] = {
    // 02 Accounts
    opener("0201", "carikart2Ac", Query | Sender, text("cCKP", "K"), flag("lCkpFiltre")),
    opener("0202", "carikart2Ac", Query | Sender, text("cCKP", "P"), flag("lCkpFiltre")),
    opener("0203", "carikart2Ac", Query | Sender, text("cCKP", "B"), flag("lCkpFiltre")),
    opener("0204", "carikart2Ac", Query | Sender, text("cCKP", "T"), flag("lCkpFiltre")),
    opener("0205", "carikart2Ac", Query | Sender, text("cCKP", "E"), flag("lCkpFiltre")),
    opener("0206", "carikart2Ac", Query | Sender, text("cCKP", "F"), flag("lCkpFiltre")),
    opener("0207", "carikart2Ac", Query | Sender, text("cCKP", "Y"), flag("lCkpFiltre")),
    report("020801", "R_CARI_KARTLIS", "M_CARI_KARTLIS"),
    report("020802", "R_CARI_KONTROL", "M_CARI_KONTROL"),
    report("020803", "R_PZR_KARTLIS2", "M_PZR_KARTLIS2"),
    report("020804", "R_CARI_BAYILIS", "M_CARI_BAYILIS"),
    report("020805", "R_CARI_ADRLIS", "M_CARI_ADRLIS"),
    report("020807", "R_PZR_KISILER", "M_PZR_KISILER"),
    opener("020808", "KartYetkili_Ogun_ListAc", 0),

    // 03 Technical service
    opener("0301", "EkipTakipAc", 0),
    opener("0304", "arz_bAc", Query | Sender),
    opener("0305", "arz_bAc", Query | Sender, ownPersonnel("TEKN", "TEKN2"), text("cModul", "M_SRV_SFISIM")),
    opener("0307", "tekniktAc", Query | Sender, where("isnull(USTSISNO,'')=''")),
    opener("0308", "carikartserAc", 0),
    opener("0311", "arz_karalisteAc", Query),
    opener("031301", "btakipAc", Query, text("cKB", "B")),
    opener("031303", "arz_bakimliAc", Query | Sender),
    opener("031304", "btakiprprAc", 0),
    report("031305", "R_SISLIS_B1", "M_SRV_BAKIMLIST1"),
    report("031306", "R_SISLIS_B2", "M_SRV_BAKIMLIST2"),
    report("031307", "R_SISLIS_B3", "M_SRV_BAKIMLIST3"),
    opener("031308", "sozbakcihazAc", 0),
    report("031401", "R_SISLIS_G1", "M_SRV_GTAKIP1"),
    report("031402", "R_SISLIS_G2", "M_SRV_GTAKIP2"),
    report("031403", "R_SISLIS_G3", "M_SRV_GTAKIP3"),
    opener("031501", "arz_ohAc", 0),
    opener("031502", "arz_oh3Ac", 0),
    report("031503", "R_ARZ_OH", "M_SRV_OH"),
    opener("031701", "servisprimAc", 0),
    opener("031703", "rapservisprimAc", 0),
    report("031704", "R_SERV_PLST", "M_SERV_PLST"),
    opener("031706", "servisprimkodlariAc", 0),
    report("031901", "R_ARIZALIS", "M_SRV_ARIZALIS"),
    opener("031903", "arztekrarsorAc", 0),
    opener("032001", "rarzanalizsorAc", 0, flag("lCube")),
    opener("032002", "rarzanalizsorAc", 0),
    opener("032003", "ArizaKodAnalizAc", 0),
    opener("032004", "Arz_CevapSureAc", 0),
    report("032101", "R_ARIZAMLZ", "M_SRV_ARIZAMLZ"),
    report("032102", "R_ARIZAMLZ3", "M_SRV_ARIZAMLZ3"),
    report("032103", "R_ARIZAMLZ2", "M_SRV_ARIZAMLZ2"),
    opener("032104", "kulmalserfisAc", 0),
    report("032201", "R_SISLIS", "M_SRV_SISLIS"),
    report("032202", "R_SERINOKONT", "M_SRV_SERINOKONT"),
    report("032204", "R_KARTLIS", "M_SRV_KARTLIS"),
    opener("032205", "arz_calisilmayanmusteriAc", 0),
    report("032301", "R_ARIZACALLIS", "M_SRV_CALSAAT"),
    opener("032302", "arz_kapasitekullanimAc", 0),
    report("032303", "R_ARZ_CS", "M_SRV_ARZ_CS"),

    // 05 Authorised services, surveys and inspections
    opener("0501", "carikart2Ac", Query | Sender, text("cCKP", "S"), flag("lCkpFiltre")),
    opener("0502", "persAc", Query, text("cCKP", "S")),
    opener("0503", "seyahatAc", 0),
    opener("0505", "anketyonetAc", 0, flag("lYetSer")),
    opener("0506", "SoruformMAc", Query | Sender, where("ISNULL(ANKETMI,'H')='H' ")),
    opener("0507", "SoruformAc", Query),
    report("050901", "R_YSER_SERL", "M_YSER_SERL"),
    formClass("050902", "Tfyseranalizsor"),
    opener("050903", "serkart_analizAc", 0),
    opener("050905", "serkart_anketanalizAc", 0, flag("lYetSer")),
    report("050906", "R_KALITE_DENETLIST", "M_KALITE_DENETLIST"),
    report("050907", "R_KALITE_DENETH", "M_KALITE_DENETH"),
    report("050909", "R_SEYAHATL", "M_SEYAHATL"),

    // 08 Production
    opener("0801", "UretimTakipAc", 0),
    opener("0802", "emirAc", Query),
    opener("0804", "furetimharAc", Query | Sender, text("cno", "01"), text("cObjKod", "0051")),
    opener("0806", "furetimharAc", Query | Sender, text("cno", "05"), text("cObjKod", "0052")),
    opener("0808", "receteAc", Query, where("isnull(REVIZE,'H')<>'E'")),
    opener("0809", "receteAc", Query, where("isnull(REVIZE,'H')='E'"), text("cRevize", "E")),
    opener("0811", "malzihtlistAc", 0),
    report("081301", "R_URETIM_SARFL", "M_URETIM_SARFL"),
    opener("081302", "siph2uretAc", Sender),

    // 11 Invoices
    opener("1101", "furetimharAc", Query | Sender, text("cno", "03"), text("cObjKod", "0050")),
    opener("1102", "furetimharAc", Query | Sender, text("cno", "04"), text("cObjKod", "0050")),
    opener("1103", "furetimharAc", Query | Sender, text("cno", "07"), text("cObjKod", "0050")),
    opener("1104", "furetimharAc", Query | Sender, text("cno", "08"), text("cObjKod", "0050")),
    opener("1105", "furetimharAc", Query | Sender, text("cno", "16"), text("cObjKod", "0053")),
    opener("1106", "furetimharAc", Query | Sender, text("cno", "17"), text("cObjKod", "0053")),
    opener("1108", "toplufaturaAc", 0),
    opener("111401", "FatAnalizAc", 0, text("cRaptip", "A")),
    opener("111402", "FatAnalizAc", 0, text("cRaptip", "L")),
    report("111403", "R_FATURA_FATLIST_MRS", "M_FATURA_FATLIST_MRS"),
    opener("111404", "caricirosiraAc", 0),
    opener("111405", "StokMaliyetLstAc", 0),
    report("111406", "R_STOKPRIMF", "M_FATURA_PRIML"),
    opener("111407", "fat_babsformAc", 0, text("cTur", "S")),
    opener("111408", "fat_babsformAc", 0, text("cTur", "A")),

    // 12 Waybills
    opener("1201", "irsaliyeAc", Query | Sender, text("cFisTuru", "Alış")),
    opener("1202", "irsaliyeAc", Query | Sender, text("cFisTuru", "Satış")),
    opener("1203", "irsaliyeAc", Query | Sender, text("cFisTuru", "İade alınan")),
    opener("1204", "irsaliyeAc", Query | Sender, text("cFisTuru", "İade verilen")),
    opener("1205", "irsaliyeAc", Query | Sender, text("cFisTuru", "Konsinye giriş")),
    opener("1206", "irsaliyeAc", Query | Sender, text("cFisTuru", "Konsinye çıkış")),
    opener("1207", "irsaliyeAc", Query | Sender, text("cFisTuru", "Numune giriş")),
    opener("1208", "irsaliyeAc", Query | Sender, text("cFisTuru", "Numune çıkış")),
    report("121301", "R_IRSALIYE_LISTE", "M_IRSALIYE_LISTE"),
    report("121302", "R_IRSALIYE_HAR", "M_IRSALIYE_HAR"),
    report("121303", "R_IRSALIYE_FATURALANMAMIS", "M_IRSALIYE_FATURALANMAMIS"),
    opener("121304", "IrsAnalizAc", 0),

    // 13 Stock
    opener("130101", "stokAc", Query, text("cStokTipi", "M")),
    opener("130102", "stokAc", Query, text("cStokTipi", "H")),
    opener("130103", "stokAc", Query, text("cStokTipi", "P")),
    formClass("130105", "Tfstokagac"),
    opener("130106", "stokfiyatAc", 0),
    opener("130108", "stok_barkodbasAc", 0),
    opener("130109", "Stok_BarkodDzAc", 0),
    opener("130110", "stok_barkodolusturAc", 0),
    opener("130201", "stokharAc", Query),
    opener("130206", "EkipAracStokTakibiAc", 0),
    opener("130301", "furetimharAc", Query | Sender, text("cno", "18"), text("cObjKod", "0043")),
    opener("130302", "furetimharAc", Query | Sender, text("cno", "19"), text("cObjKod", "0042")),
    opener("130401", "depoAc", 0),
    opener("130402", "furetimharAc", Query | Sender, text("cno", "14"), text("cObjKod", "0048")),
    opener("130501", "StokRafAc", 0),
    opener("130502", "furetimharAc", Query | Sender, text("cno", "15"), text("cObjKod", "0044")),
    opener("130601", "StokLotAc", 0),
    report("130602", "R_STOKLOT_LISTE", "M_STOKLOT_LISTE"),
    opener("130701", "serinotakipAc", 0),
    opener("130801", "konteynerAc", 0),
    opener("130802", "konteylistAc", 0),
    opener("130803", "sorkonteybakiyeAc", 0),
    opener("130901", "sayimAc", 0),
    opener("130902", "furetimharAc", Query | Sender, text("cno", "13"), text("cObjKod", "0059")),
    opener("131201", "sordepodurumAc", 0),
    opener("131202", "SorDepoDurum2Ac", 0),
    report("131301", "R_STOK_LISTE", "M_STOK_LISTE"),
    opener("131302", "stex1sAc", 0),
    opener("131303", "stex1sAc", 0, flag("lFinansal")),
    opener("131304", "StokBakiyeSorAc", 0),
    opener("131305", "StokBakiyeSorAc", 0, flag("lDetay")),
    opener("131306", "StokBakiyeSorAc", 0, flag("lEnvanter")),
    opener("131307", "StokBakiye_FifoAc", 0),
    opener("131308", "stok_karzararAc", 0),
    formClass("131309", "Tfrapstokortsatsure"),
    opener("131310", "stok_hareketsiz_rapAc", 0),
    opener("131311", "sordepodurumrafAc", 0),
    opener("131313", "StokKonsinyeAc", 0),
    opener("13131401", "stok_aylikrap_cariAc", 0, text("cTur", "S")),
    opener("13131402", "stok_ayliksatrapAc", 0, text("cTur", "S")),
    opener("13131501", "stok_aylikrap_cariAc", 0, text("cTur", "A")),
    opener("13131502", "stok_ayliksatrapAc", 0, text("cTur", "A")),
    opener("131316", "stok_toplamsatisrakamAc", 0),
    report("131317", "R_STOK_FLST", "M_STOK_FLST"),
    opener("131401", "stokAnalizSorAc", 0),
    report("131402", "R_MALZEME_HAREKET_RAP", "M_MALZEME_HAREKET_RAP"),

    // 14 Requests
    opener("1401", "talepyonetimAc", Query),
    report("140301", "R_TALEPYON_LISTE", "M_TALEPYON_LISTE"),

    // 15 Orders and shipments
    opener("1501", "SevkiyatTakipAc", 0),
    opener("1503", "siparisAc", Query | Sender, text("cFisTuru", "Alınan")),
    opener("1504", "siparisAc", Query | Sender, text("cFisTuru", "Verilen")),
    opener("1505", "siparisAc", Query | Sender, text("cFisTuru", "İade alınan")),
    opener("1506", "siparisAc", Query | Sender, text("cFisTuru", "İade verilen")),
    opener("1507", "siparisAc", Query | Sender, text("cFisTuru", "Konsinye alınan")),
    opener("1508", "siparisAc", Query | Sender, text("cFisTuru", "Konsinye verilen")),
    opener("1510", "siphtakipAc", Sender, text("cFisTuru", "Alınan")),
    opener("1511", "siphtakipAc", Sender, text("cFisTuru", "Verilen")),
    opener("1514", "SiphOtmAc", 0),
    report("151601", "R_SIPARIS_RAPM", "M_SIPARIS_RAPM"),
    report("151602", "R_SIPARIS_RAP", "M_SIPARIS_RAP"),
    formClass("151603", "Tfsiptakip"),
    report("151604", "R_SIPARIS_RESERRAP", "M_SIPARIS_RESERRAP"),

    // 17 Customer relationship management
    opener("1701", "AktTakipAc", 0),
    opener("1702", "EkipTakipPlanAc", Sender, text("cGelyer", "A")),
    formClass("1704", "Tfaktyonet2"),
    opener("1706", "gorusmeler2Ac", Query | Sender),
    opener("1707", "gorusmeler2Ac", Query | Sender, ownPersonnel("GORUSEN", "GORUSEN2"),
           text("cModul", "M_PZR_AKTBILGIM")),
    opener("1709", "rootbolgeAc", Query),
    opener("1710", "rootbilgiAc", Query),
    formClass("171201", "Tfaktanalizsor"),
    report("171203", "R_PZR_AKTRPR3", "M_PZR_AKTRPR3"),
    report("171204", "R_PZR_AKTRPR2", "M_PZR_AKTRPR2"),
    report("171205", "R_PZR_URUN", "M_PZR_URUN"),
    report("171207", "R_PZR_KARTLIS", "M_PZR_KARTLIS"),
    opener("171208", "aktrprAc", 0),
    report("171209", "R_PZR_AKT4", "M_PZR_AKT4"),

    // 18 Quotations, opportunities and sales analysis
    opener("1801", "teklifAc", Query | Sender, workingDate("dTarih"), text("cFisTuru", "Verilen")),
    opener("1802", "teklifAc", Query | Sender, workingDate("dTarih"), text("cFisTuru", "Alınan")),
    opener("1803", "TeklifTakip2Ac", 0),
    opener("1804", "TeklifTakipAc", 0),
    opener("1805", "Teklif_HazirlikAc", 0),
    formClass("1806", "TfTeklifBirlestir"),
    opener("1808", "TeklifAktListeAc", 0),
    opener("1811", "firsatAc", Query | Sender, workingDate("dTarih")),
    opener("1812", "FirsatTakipAc", 0),
    opener("181401", "carikart2Ac", Query | Sender, text("cCKP", "R"), flag("lCkpFiltre")),
    opener("181402", "stok_rakipAc", Query),
    opener("181601", "pers_satanlzAc", Query, text("cTur", "G"), text("cModul", "M_SATIS_GELIR_ANALIZ")),
    opener("181602", "pers_satanlzAc", Query, text("cTur", "N"), text("cModul", "M_SATIS_MIKTARG_ANALIZ")),
    opener("181603", "pers_satanlzAc", Query, text("cTur", "M"), text("cModul", "M_SATIS_MIKTAR_ANALIZ")),
    report("181801", "R_TEKLIF_LISTE", "M_TEKLIF_LISTE"),
    report("181802", "R_TEKHAR_LISTE", "M_TEKHAR_LISTE"),
    opener("181803", "teklifanalizsorAc", 0, text("cFisTuru", "Verilen")),
    opener("181804", "stokteklistAc", 0, text("cTip", "T"), text("cFisTuru", "Verilen")),
    opener("181805", "stokmaliyet2Ac", 0, text("cBaslik", "Satış Teklif Maliyet Raporu")),
    report("181807", "R_TEKLIF_ALISTE", "M_TEKLIF_ALISTE"),
    report("181808", "R_TEKHAR_ALIST", "M_TEKHAR_ALIST"),
    opener("181809", "teklifanalizsorAc", 0, text("cFisTuru", "Alınan")),
    opener("181810", "stokteklistAc", 0, text("cTip", "T"), text("cFisTuru", "Alınan")),
    opener("181812", "satanalizsorAc", 0, text("cTur", "G")),
    opener("181813", "satanalizsorAc", 0, text("cTur", "M")),
    opener("181814", "satanalizsorAc", 0, text("cTur", "N")),
    report("181816", "R_FIRSATH_LST", "M_FIRSATH_LST"),
    report("181818", "R_STOKPRIM", "M_TEKLIF_PRIML"),
    opener("181820", "encokteklifAc", 0, text("cMod", "0")),
    opener("181821", "encokteklifAc", 0, text("cMod", "1")),
    opener("181822", "encokteklifAc", 0, text("cMod", "2")),

    // 19 Projects
    opener("1901", "tekprojeAc", Query | Sender),
    opener("1903", "TekPrjsmAc", Sender),
    opener("1904", "TekprjplnAc", 0),
    opener("1905", "ProjeAktListeAc", 0),
    report("190701", "R_TEKPRJ_LISTE", "M_TEKPRJ_LISTE"),
    report("190702", "R_TEKPRJ_OZETLST", "M_TEKPRJ_OZETLST"),
    report("190703", "R_TEKPRJSM_LISTE", "M_TEKPRJSM_LISTE"),
    report("190704", "R_TEKPRJPLNM_LISTE", "M_TEKPRJPLNM_LISTE"),

    // 20 Treasury
    opener("200101", "caritopluhareketAc", Query | Sender),
    opener("200102", "cariharAc", Query | Sender, text("cObjKod", "0061"), text("cModul", "M_CARI_HAREKET")),
    opener("200201", "banka_haraketfisiAc", Query | Sender),
    opener("200202", "bnkh01Ac", 0),
    opener("200203", "bankaAc", Query, text("cBK", "B")),
    opener("200301", "kredikAc", Query),
    opener("200302", "bnkh01Ac", 0, flag("lKK")),
    opener("200303", "bankaAc", Query, text("cBK", "K")),
    opener("200401", "krediAc", Query),
    opener("200402", "KrediTakibiAc", 0),
    opener("200403", "bankaAc", Query, text("cBK", "R")),
    opener("200501", "kasah01Ac", Query),
    opener("200502", "kasah02Ac", 0),
    opener("200503", "kasamAc", 0),
    opener("200504", "masrafmerAc", 0),
    opener("200601", "cekAc", New, text("cIslemTur", "51")),
    opener("200602", "cekAc", New, text("cIslemTur", "52")),
    opener("200603", "cekAc", New, text("cIslemTur", "53")),
    opener("20060401", "cekAc", New, text("cIslemTur", "55")),
    opener("20060402", "cekAc", New, text("cIslemTur", "56")),
    opener("20060403", "cekAc", New, text("cIslemTur", "57")),
    opener("20060404", "cekAc", New, text("cIslemTur", "58")),
    opener("20060405", "cekAc", New, text("cIslemTur", "59")),
    opener("20060406", "cekAc", New, text("cIslemTur", "60")),
    opener("20060407", "cekAc", New, text("cIslemTur", "61")),
    opener("20060408", "cekAc", New, text("cIslemTur", "62")),
    opener("20060409", "cekAc", New, text("cIslemTur", "63")),
    opener("20060410", "cekAc", New, text("cIslemTur", "68")),
    opener("20060501", "cekAc", New, text("cIslemTur", "64")),
    opener("20060502", "cekAc", New, text("cIslemTur", "65")),
    opener("200606", "cekAc", 0),
    opener("200608", "cekkartAc", Sender, text("cGelYer", "T")),
    opener("200701", "senAc", New, text("cIslemTur", "51")),
    opener("200702", "senAc", New, text("cIslemTur", "52")),
    opener("200703", "senAc", New, text("cIslemTur", "53")),
    opener("20070401", "senAc", New, text("cIslemTur", "55")),
    opener("20070402", "senAc", New, text("cIslemTur", "56")),
    opener("20070403", "senAc", New, text("cIslemTur", "57")),
    opener("20070404", "senAc", New, text("cIslemTur", "58")),
    opener("20070405", "senAc", New, text("cIslemTur", "59")),
    opener("20070406", "senAc", New, text("cIslemTur", "60")),
    opener("20070407", "senAc", New, text("cIslemTur", "61")),
    opener("20070408", "senAc", New, text("cIslemTur", "62")),
    opener("20070409", "senAc", New, text("cIslemTur", "63")),
    opener("20070410", "senAc", New, text("cIslemTur", "68")),
    opener("20070501", "senAc", New, text("cIslemTur", "64")),
    opener("20070502", "senAc", New, text("cIslemTur", "65")),
    opener("20070503", "senAc", New, text("cIslemTur", "69")),
    opener("200706", "senAc", 0),
    opener("200708", "senkartAc", Sender, text("cGelYer", "T")),
    opener("200901", "odemepln2ListAc", 0),
    opener("200902", "odemepln2Ac", Query, workingDate("dTarih"), workingDate("dVade")),
    opener("201001", "NakitAkisLstAc", 0),
    opener("201003", "tahminigelirgiderAc", Query, text("cBA", "A")),
    opener("201004", "tahminigelirgiderAc", Query, text("cBA", "B")),
    opener("201101", "MasrafYonetimAc", 0),
    opener("201102", "MasrafAvansAc", Query | Sender),
    report("201104", "R_MASRAF_LISTE", "M_MASRAF_LISTE"),
    report("201105", "R_MASAVANS_LISTE", "M_MASAVANS_LISTE"),
    opener("201301", "sorcekstreAc", 0),
    opener("201302", "cari_tah_sorAc", 0, text("cLisTur", "T")),
    opener("201303", "cari_tah_sorAc", 0, text("cLisTur", "O")),
    opener("201304", "sorcbakiyelstAc", 0),
    formClass("201305", "Tfsorcbakiye"),
    formClass("201306", "Tfsorchareket"),
    report("201307", "R_CARI_HAREKET_MRS", "M_CARI_HAREKET_MRS"),
    formClass("201401", "Tfsorgkasa"),
    window("201402", WindowAction::GunlukKasaRap),
    report("201403", "R_KASA_HAREKET_MRS", "M_KASA_HAREKET_MRS"),
    opener("201405", "masrafbaksorAc", 0, text("cTur", "Bakiye")),
    opener("201406", "masrafbaksorAc", 0, text("cTur", "AylikBakiye")),
    opener("201407", "masrafbaksorAc", 0, text("cTur", "AylikGrafik")),
    opener("201408", "MasrafDetSorAc", 0),
    report("201501", "R_BNK_HAREKET_MRS", "M_BNK_HAREKET_MRS"),
    report("201502", "R_KREDI_HAREKET_MRS", "M_KREDI_HAREKET_MRS"),
    opener("201601", "sormuscekAc", 0),
    opener("201602", "sormusceklstAc", 0),
    opener("201701", "sormussenAc", 0),
    opener("201702", "sormussenlstAc", 0),
    opener("201703", "sormussenbakAc", 0),
    opener("201704", "sormussenoztAc", 0),

    // 21 Import files
    opener("2101", "ithdosyaAc", Sender),
    opener("2102", "ithmasrafAc", Sender),
    opener("2103", "ithOdmPlnAc", Sender),
    opener("2105", "siparisAc", Query | Sender, text("cFisTuru", "Verilen"), text("cFisTuru2", "T")),
    opener("2107", "furetimharAc", Query | Sender, text("cno", "03"), text("cObjKod", "0050"), text("cFisturu2", "T")),
    report("210901", "R_ITHLST", "M_ITHLST"),
    report("210902", "R_ITHMOLST", "M_ITHMOLST"),
    report("210903", "R_ITHMAS", "M_ITHMAS"),
    report("210904", "R_SIPITH_RAP", "M_SIPITH_RAP"),
    opener("210905", "ithsiptoplamAc", 0),

    // 22 Electronic documents
    opener("2201", "efaturaAc", 0, text("cVergiNo", "X")),
    opener("2202", "eArsivAc", 0),
    opener("2203", "eirsaliyeAc", 0, text("cVergiNo", "X")),
    opener("2204", "eDefterAc", 0),
    opener("2206", "stokbirimefAc", Query | Sender),
    opener("2207", "stokkodefAc", Query),
    opener("2208", "ozelkodAc", 0, text("fistipi", "EFODMKOD")),
    opener("2209", "ozelkodAc", 0, text("fistipi", "EFISTKOD")),

    // 23 General ledger
    opener("2301", "mhFisGirisiAc", Query | Sender),
    opener("2302", "mhHesPlanAc", 0),
    opener("2303", "mhMasrafMerkeziAc", 0),
    opener("230501", "mhMuavinDefteri_SorguAc", 0),
    opener("230502", "mhYevmiyeDefteri_SorguAc", 0),
    opener("230503", "mhKebirDefteri_SorguAc", 0),
    opener("230504", "mhKasaDefteri_SorguAc", 0),
    formClass("230505", "Tftoplufisbasimi"),
    report("230507", "R_MUH_FLST", "M_MUH_FLST"),
    opener("230701", "mhMaliBilancoAc", 0),
    opener("230702", "mhMaliGelirAc", 0),
    opener("230703", "mhMaliSatMalAc", 0),
    opener("230901", "mhMizannAc", 0),
    opener("230902", "mhMasrafDurumRapAc", 0),
    opener("231101", "babsformAc", 0, text("cTur", "BA")),
    opener("231102", "babsformAc", 0, text("cTur", "BS")),
    opener("231301", "mhYevmiyeNo_VerAc", 0),
    opener("231302", "mhGecmisDonem1Ac", Query | Sender),
    opener("231303", "mhEntegreBaglantiKodlariAc", 0),
    formClass("231305", "Tfhesapkodbosliste"),
    opener("231501", "mhEntegrasyonAc", 0, number("nIslem", 0)),
    opener("231502", "mhEntegrasyonAc", 0, number("nIslem", 8)),
    opener("231503", "mhEntegrasyonAc", 0, number("nIslem", 1)),
    opener("231504", "mhEntegrasyonAc", 0, number("nIslem", 2)),
    opener("231505", "mhEntegrasyonAc", 0, number("nIslem", 6)),
    opener("231506", "mhEntegrasyonAc", 0, number("nIslem", 3)),
    opener("231507", "mhEntegrasyonAc", 0, number("nIslem", 4)),
    opener("231508", "mhEntegrasyonAc", 0, number("nIslem", 5)),
    opener("231509", "mhEntegrasyonAc", 0, number("nIslem", 7)),

    // 24 Personnel
    opener("2401", "persAc", Query, text("cCKP", "K")),
    opener("2402", "pers_tahakkukAc", 0),
    opener("2403", "seregitimAc", Query),
    opener("2404", "persizinleriAc", Query),
    opener("2405", "izin_tahakkukAc", 0),
    report("240701", "R_PERS_LISTESI", "M_PERS_LISTESI"),
    report("240702", "R_YSER_EGITL", "M_YSER_EGITL"),
    opener("240703", "pers_izin_cizelgeAc", 0),
    report("240704", "R_PERS_IZINLIST2", "M_PERS_IZINLIST2"),

    // 25 Quality
    opener("2502", "sikayetAc", Query | Sender),
    opener("2504", "anketyonetAc", 0),
    opener("2505", "SoruformMAc", Query | Sender, where("ISNULL(ANKETMI,'H')='E'"), flag("lAnket")),
    opener("2506", "SoruformAc", Query),
    opener("2508", "toplantitakibiAc", 0),
    opener("2510", "evraktAc", 0),
    opener("251201", "kalite_dokumantakibiAc", 0),
    opener("251202", "kysbelgeAc", Query | Sender, where("DKD='H'"), text("cDKD", "H")),
    opener("251203", "kysbelgeAc", Query | Sender, where("DKD='E'"), text("cDKD", "E")),
    opener("251205", "kysbelgedagitimAc", Query | Sender),
    formClass("251207", "Tfkalite_sistemklasorleri"),
    opener("251401", "kalite_klbyonetimAc", 0),
    opener("251402", "kalite_klbsertifikaAc", Query | Sender),
    opener("2517", "kalite_duzonleyicifaaliyetAc", Query),
    opener("251901", "serkart_anketanalizAc", 0),
    report("251902", "R_KALITE_SIKLIST", "M_KALITE_SIKLIST"),
    report("251903", "R_KALITE_SIKESKLIST", "M_KALITE_SIKESKLIST"),
    report("251904", "R_KALITE_ANKET", "M_KALITE_ANKETRAP"),
    report("251905", "R_KALITE_ANKETH", "M_KALITE_ANKETRH"),
    report("251906", "R_TOP_GOREVLISTE", "M_TOP_GOREVLISTE"),
    report("251907", "R_KYSDOF", "M_KALITE_DOFLIST"),

    // 26 Training
    opener("2601", "egitimAc", Query),
    opener("2602", "egitimkAc", Query, where("ISNULL(EGITIMTIP,'P')='P' "), text("cEgitimTip", "P")),
    opener("2603", "egitimkAc", Query, where("ISNULL(EGITIMTIP,'P')='K' "), text("cEgitimTip", "K")),
    report("260501", "R_EGITIMPERSL", "M_EGITIMPERSL"),
    report("260502", "R_EGITIMMUSL", "M_EGITIMMUSL"),

    // 27 Insurance policies
    opener("2701", "policeAc", Query),
    report("270201", "R_POLICE_LISTE", "M_POLICE_LISTE"),

    // 28 Vehicle rental and expense codes
    opener("2801", "arackiralamaAc", Query),
    opener("2802", "arac_maskodAc", 0),

    // 29 Vehicles
    opener("2901", "arac_otoAc", Query),
    report("290301", "R_ARAC_LISTESI", "M_ARAC_LISTESI"),
    report("290302", "R_ARAC_MAS", "M_ARAC_MAS"),

    // 31 Consoles
    opener("3101", "yonetici_konsoluAc", 0),
    opener("3102", "pazdurumAc", 0),

    // 32 Messages, tasks and reminders
    opener("3201", "MailCenterAc", 0),
    opener("3202", "sendsmsAc", Sender, oneEmptyEntry("aKodlar"), oneEmptyEntry("aAdlar"), oneEmptyEntry("aTelefonlar"),
           text("cKartTipi", "K")),
    formClass("3206", "Tfmsgekr"),
    opener("3208", "istakip_takvimAc", 0),
    opener("3209", "animsatici_2Ac", Sender, workingDate("dTarih")),
    opener("3210", "animsatici_takipAc", 0),
    opener("3211", "istakipAc", Sender),
    opener("3212", "istakip2Ac", 0),
    opener("3213", "istakiptelAc", Query | Sender),
    opener("3214", "istakiptel22Ac", 0),
    opener("3218", "kargoAc", Query),
    formClass("322001", "Tfsmssor"),
    report("322003", "R_ISTAKIP_RAP", "M_ISTAKIP_RAP"),
    report("322004", "R_ILET_MSGRAP", "M_ILET_MSGRAP"),
    report("322005", "R_KARGO_MRS", "M_KARGO_MRS"),

    // 33 Definitions and administration
    formClass("3301", "Tffirma"),
    opener("3302", "donem1Ac", 0),
    opener("3303", "parl2Ac", 0),
    formClass("3304", "Tfyokodm"),
    formClass("3305", "Tflistdizmas"),
    formClass("3306", "TflistdizmasF"),
    opener("3308", "kullanAc", 0, text("cKultip", "G")),
    opener("3309", "kullanAc", 0, text("cKultip", "K")),
    opener("3310", "yetkihakAc", 0),
    opener("3312", "ekipyetkiAc", 0, text("cDosya", "EKIPM"), text("cBaslik", "Servis Ekip Yetkileri")),
    opener("3313", "ekipyetkiAc", 0, text("cDosya", "AKTSTEP"), text("cBaslik", "Aktivite Takibi Ekip Yetkileri")),
    formClass("3314", "Tfgunhes"),
    opener("3315", "SanalAlanAc", Query | Sender),
    opener("331701", "ekiptgirAc", 0),
    opener("331703", "aktstepAc", 0),
    opener("331704", "SevkStepAc", 0),
    opener("331705", "tekstepAc", 0),
    opener("331706", "tekstep2Ac", 0),
    opener("331707", "UreStepAc", 0),
    opener("331708", "kartiskAc", 0),
    opener("331709", "kartiskvAc", 0),
    opener("331710", "kartadresAc", Query | Sender),
    opener("331712", "ulkeAc", 0),
    opener("331713", "sehirAc", 0),
    opener("331714", "ilceAc", 0),
    opener("331715", "semtAc", 0),
    opener("331716", "koyAc", 0),
    opener("331717", "smshesapAc", 0),
    opener("331718", "odemesekliAc", 0),
    opener("331719", "stokfiyatkodAc", 0),
    opener("331720", "StokKoliAc", 0),
    formClass("331721", "Tfurungrubuarizakodlari"),
    opener("331722", "siptislemAc", 0),
    opener("331723", "teklifnotAc", 0, text("cModul", "M_SIPNOT")),
    opener("331724", "teklifnotAc", 0, text("cModul", "M_TEKLIFNOT")),
    opener("331725", "alttektanimAc", 0),

    // 34 Tools
    opener("3405", "kurAc", 0),
    formClass("3406", "TFKURR"),
    formClass("3407", "Tfkartoteks"),
    formClass("3408", "Tfvadehesap"),
    opener("3410", "StokZamAc", 0),
    formClass("3411", "Tfkodaktarm", Modal),
    opener("3412", "teknikaktarAc", 0),
    formClass("3413", "Tfcarikart_temdeg"),
    opener("3415", "backupdbAc", 0),
    formClass("3416", "Tfdevir", Modal),
    formClass("3417", "Tfbelge"),
    opener("3419", "LogListAc", 0),
    opener("3420", "excel2vexaaktAc", 0),
    opener("342201", "XmlAktarAc", 0, number("nIslem", 1)),
    opener("342202", "XmlAktarAc", 0, number("nIslem", 2)),
    opener("342203", "XmlAktarAc", 0, number("nIslem", 3)),
    opener("342204", "XmlAktarAc", 0, number("nIslem", 4)),
    opener("342205", "XmlAktarAc", 0, number("nIslem", 5)),
    opener("342206", "XmlAktarAc", 0, number("nIslem", 6)),
    opener("3423", "ideasoftentAc", 0, text("cfnTip", "0")),
    window("342501", WindowAction::GnlApp, text("cApp", "342501")),
    window("342502", WindowAction::GnlApp, text("cApp", "342502")),
    window("342503", WindowAction::GnlApp, text("cApp", "342503")),
    formClass("3426", "Tfdiger", Modal),

    // 35 Exit and change of user
    window("3501", WindowAction::Close),
    window("3503", WindowAction::FormShow),
    window("Çıkış", WindowAction::Close),
};

} // namespace

// The whole table in the order it is written, for callers that walk through all codes. To look up
// a single code, findMenuCode() avoids the walk.
std::span<const MenuCode> menuCodes()
{
    // The span only refers to the array and copies no row. The array has static storage, so the
    // span may be kept for as long as the program runs.
    return codes;
}

// Gives the row of exactly this code, or null when the table has none, so the result must be
// checked before use. Codes are compared as text: "0201" is found and "201" is not, because the
// leading zero counts. A shorter code does not stand for the longer ones below it either:
// "13131401" has a row and "131314" has none. The pointer leads into the static table, so the
// caller must not delete it and may keep it.
const MenuCode *findMenuCode(const QString &code)
{
    // Built once, on the first call, and only read afterwards. The language guarantees that a
    // local static is initialised a single time even when several threads arrive together, and the
    // const index needs no lock for the lookups that follow. Later calls cost one hash lookup
    // instead of a pass over some hundreds of rows.
    static const QHash<QString, const MenuCode *> byCode = [] {
        // The values are pointers to the rows, so the index repeats only the codes, turned into
        // QString once here rather than at every comparison.
        QHash<QString, const MenuCode *> index;
        // The reference matters: with a copy per round, the address stored below would be that of
        // a local variable that is gone after the round. Codes are read as UTF-8 because one of
        // them, "Çıkış", is not ASCII. Each code should stand in the table once, since insert()
        // replaces an earlier entry and the later row would win without notice.
        for (const MenuCode &entry : codes)
            index.insert(QString::fromUtf8(entry.code), &entry);
        // The finished hash becomes the static one; the pointers inside still lead to the table,
        // which does not move.
        return index;
    }();
    // value() leaves the index as it is when the code is missing, where a non-const operator[]
    // would add an empty entry for it. An empty code is no special case: no row has one, so it
    // gives null as well.
    return byCode.value(code, nullptr);
}

} // namespace vexa::shell

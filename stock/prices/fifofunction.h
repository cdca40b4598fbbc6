#pragma once

#include "core/connection/sqlfunctions.h"

namespace vexa::stock {

/// The SQL function FIFO_OrtFiyat(STOKKOD, TARIH, FIFO_ORT, GIRISCIKIS,
/// FISNO, DEVIR, BASTAR, BITTAR, DEPOKOD, RAFKODU, DOVKOD) that the stock
/// reports value their lines with, walking a stock's purchase layers
/// (fifoWalk) inside the server over the movement view STOKHAR_M_VIEW:
///
/// - layers: with FIFO_ORT "F" the "Alış" and "Üretim işlem" entries dated
///   before TARIH, or on it with REFNO up to FISNO (every entry of the day
///   for FISNO 0), oldest first; otherwise the slips' entries of those kinds
///   up to TARIH, newest first;
/// - issued: DEVIR "C" the exits before BASTAR, then those from BASTAR to
///   BITTAR; "D" the exits before TARIH and nothing more; else the exits
///   before the line (dated before TARIH, or on it with a smaller REFNO) and
///   then the line REFNO = FISNO itself;
/// - result: the cost of the units taken, or with DEVIR "D" the value of the
///   entries up to TARIH less the cost of everything issued; 0 for none.
///
/// Blank DEPOKOD and RAFKODU mean any; amounts are converted to DOVKOD with
/// paracevir, and a blank DOVKOD leaves them as they are. GIRISCIKIS is
/// taken and not used. The stock module registers it (the design's
/// FifoFonksiyonOlustur).
core::SqlFunction fifoFunction();

} // namespace vexa::stock

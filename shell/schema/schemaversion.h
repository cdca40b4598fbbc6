#pragma once

namespace vexa::shell {

/// The schema level of this program: written to SERVIS.VERSNO after an
/// upgrade, and carried by every row of the system-definition file built for
/// it. Versions compare as texts.
inline constexpr char SchemaVersion[] = "8.1951.02";
/// The product code: written to SERVIS.URUNKODU, carried like the version.
inline constexpr char ProductCode[] = "ZPN00582047";
/// The system-definition file beside the program.
inline constexpr char SystemDefinitionFileName[] = "VXSys.db";
/// The upgrade's log beside the program, replaced by every run.
inline constexpr char UpgradeLogFileName[] = "SurumLog.txt";

} // namespace vexa::shell

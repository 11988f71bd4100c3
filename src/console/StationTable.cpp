/*
 * Answers questions about the local station list in the Stations table of the app database, and
 * maps two-letter country codes to names from a fixed table. Each identifier look-up trims the
 * identifier and escapes it with LikeEscape, so the LIKE pattern has no wildcards and matches the
 * whole value; SQLite's LIKE ignores ASCII letter case. StationIsKnown and StationIsListed go
 * through fromStationList, which gives a fallback when no connection is open or when a read throws
 * Sqlite::Error, and reports the failure through SayReadFailure. StationPosition does the same
 * guarding itself. StationCount, ICAOCodeExists and LocationName run on the connection without a
 * guard, so any Sqlite::Error they meet reaches their caller.
 */
#include "console/StationTable.h"

#include <cmath>

#include "common/AppDatabase.h"
#include "common/Strings.h"
#include "console/ShellFormat.h"

namespace StationTable {
namespace {

// One row of the countries table; both members point at string literals, which live for the whole
// program.
struct Country {
    const char* name;
    const char* code;
};

// Every ISO 3166-1 alpha-2 code with its usual English name, in the order of
// the names (accented letters sorted as plain ones).
const Country countries[] = {
    {"Afghanistan", "AF"},
    {"Åland Islands", "AX"},
    {"Albania", "AL"},
    {"Algeria", "DZ"},
    {"American Samoa", "AS"},
    {"Andorra", "AD"},
    {"Angola", "AO"},
    {"Anguilla", "AI"},
    {"Antarctica", "AQ"},
    {"Antigua & Barbuda", "AG"},
    {"Argentina", "AR"},
    {"Armenia", "AM"},
    {"Aruba", "AW"},
    {"Australia", "AU"},
    {"Austria", "AT"},
    {"Azerbaijan", "AZ"},
    {"Bahamas", "BS"},
    {"Bahrain", "BH"},
    {"Bangladesh", "BD"},
    {"Barbados", "BB"},
    {"Belarus", "BY"},
    {"Belgium", "BE"},
    {"Belize", "BZ"},
    {"Benin", "BJ"},
    {"Bermuda", "BM"},
    {"Bhutan", "BT"},
    {"Bolivia", "BO"},
    {"Bosnia", "BA"},
    {"Botswana", "BW"},
    {"Bouvet Island", "BV"},
    {"Brazil", "BR"},
    {"British Indian Ocean Territory", "IO"},
    {"British Virgin Islands", "VG"},
    {"Brunei", "BN"},
    {"Bulgaria", "BG"},
    {"Burkina Faso", "BF"},
    {"Burundi", "BI"},
    {"Cambodia", "KH"},
    {"Cameroon", "CM"},
    {"Canada", "CA"},
    {"Cape Verde", "CV"},
    {"Caribbean Netherlands", "BQ"},
    {"Cayman Islands", "KY"},
    {"Central African Republic", "CF"},
    {"Chad", "TD"},
    {"Chile", "CL"},
    {"China", "CN"},
    {"Christmas Island", "CX"},
    {"Cocos (Keeling) Islands", "CC"},
    {"Colombia", "CO"},
    {"Comoros", "KM"},
    {"Congo - Brazzaville", "CG"},
    {"Congo - Kinshasa", "CD"},
    {"Cook Islands", "CK"},
    {"Costa Rica", "CR"},
    {"Croatia", "HR"},
    {"Cuba", "CU"},
    {"Curaçao", "CW"},
    {"Cyprus", "CY"},
    {"Czech Republic", "CZ"},
    {"Denmark", "DK"},
    {"Djibouti", "DJ"},
    {"Dominica", "DM"},
    {"Dominican Republic", "DO"},
    {"Ecuador", "EC"},
    {"Egypt", "EG"},
    {"El Salvador", "SV"},
    {"Equatorial Guinea", "GQ"},
    {"Eritrea", "ER"},
    {"Estonia", "EE"},
    {"Eswatini", "SZ"},
    {"Ethiopia", "ET"},
    {"Falkland Islands", "FK"},
    {"Faroe Islands", "FO"},
    {"Fiji", "FJ"},
    {"Finland", "FI"},
    {"France", "FR"},
    {"French Guiana", "GF"},
    {"French Polynesia", "PF"},
    {"French Southern Territories", "TF"},
    {"Gabon", "GA"},
    {"Gambia", "GM"},
    {"Georgia", "GE"},
    {"Germany", "DE"},
    {"Ghana", "GH"},
    {"Gibraltar", "GI"},
    {"Greece", "GR"},
    {"Greenland", "GL"},
    {"Grenada", "GD"},
    {"Guadeloupe", "GP"},
    {"Guam", "GU"},
    {"Guatemala", "GT"},
    {"Guernsey", "GG"},
    {"Guinea", "GN"},
    {"Guinea-Bissau", "GW"},
    {"Guyana", "GY"},
    {"Haiti", "HT"},
    {"Heard & McDonald Islands", "HM"},
    {"Honduras", "HN"},
    {"Hong Kong", "HK"},
    {"Hungary", "HU"},
    {"Iceland", "IS"},
    {"India", "IN"},
    {"Indonesia", "ID"},
    {"Iran", "IR"},
    {"Iraq", "IQ"},
    {"Ireland", "IE"},
    {"Isle of Man", "IM"},
    {"Israel", "IL"},
    {"Italy", "IT"},
    {"Ivory Coast", "CI"},
    {"Jamaica", "JM"},
    {"Japan", "JP"},
    {"Jersey", "JE"},
    {"Jordan", "JO"},
    {"Kazakhstan", "KZ"},
    {"Kenya", "KE"},
    {"Kiribati", "KI"},
    {"Kuwait", "KW"},
    {"Kyrgyzstan", "KG"},
    {"Laos", "LA"},
    {"Latvia", "LV"},
    {"Lebanon", "LB"},
    {"Lesotho", "LS"},
    {"Liberia", "LR"},
    {"Libya", "LY"},
    {"Liechtenstein", "LI"},
    {"Lithuania", "LT"},
    {"Luxembourg", "LU"},
    {"Macau", "MO"},
    {"Madagascar", "MG"},
    {"Malawi", "MW"},
    {"Malaysia", "MY"},
    {"Maldives", "MV"},
    {"Mali", "ML"},
    {"Malta", "MT"},
    {"Marshall Islands", "MH"},
    {"Martinique", "MQ"},
    {"Mauritania", "MR"},
    {"Mauritius", "MU"},
    {"Mayotte", "YT"},
    {"Mexico", "MX"},
    {"Micronesia", "FM"},
    {"Moldova", "MD"},
    {"Monaco", "MC"},
    {"Mongolia", "MN"},
    {"Montenegro", "ME"},
    {"Montserrat", "MS"},
    {"Morocco", "MA"},
    {"Mozambique", "MZ"},
    {"Myanmar", "MM"},
    {"Namibia", "NA"},
    {"Nauru", "NR"},
    {"Nepal", "NP"},
    {"Netherlands", "NL"},
    {"New Caledonia", "NC"},
    {"New Zealand", "NZ"},
    {"Nicaragua", "NI"},
    {"Niger", "NE"},
    {"Nigeria", "NG"},
    {"Niue", "NU"},
    {"Norfolk Island", "NF"},
    {"North Korea", "KP"},
    {"North Macedonia", "MK"},
    {"Northern Mariana Islands", "MP"},
    {"Norway", "NO"},
    {"Oman", "OM"},
    {"Pakistan", "PK"},
    {"Palau", "PW"},
    {"Palestine", "PS"},
    {"Panama", "PA"},
    {"Papua New Guinea", "PG"},
    {"Paraguay", "PY"},
    {"Peru", "PE"},
    {"Philippines", "PH"},
    {"Pitcairn Islands", "PN"},
    {"Poland", "PL"},
    {"Portugal", "PT"},
    {"Puerto Rico", "PR"},
    {"Qatar", "QA"},
    {"Réunion", "RE"},
    {"Romania", "RO"},
    {"Russia", "RU"},
    {"Rwanda", "RW"},
    {"Samoa", "WS"},
    {"San Marino", "SM"},
    {"São Tomé & Príncipe", "ST"},
    {"Saudi Arabia", "SA"},
    {"Senegal", "SN"},
    {"Serbia", "RS"},
    {"Seychelles", "SC"},
    {"Sierra Leone", "SL"},
    {"Singapore", "SG"},
    {"Sint Maarten", "SX"},
    {"Slovakia", "SK"},
    {"Slovenia", "SI"},
    {"Solomon Islands", "SB"},
    {"Somalia", "SO"},
    {"South Africa", "ZA"},
    {"South Georgia & South Sandwich Islands", "GS"},
    {"South Korea", "KR"},
    {"South Sudan", "SS"},
    {"Spain", "ES"},
    {"Sri Lanka", "LK"},
    {"St. Barthélemy", "BL"},
    {"St. Helena", "SH"},
    {"St. Kitts & Nevis", "KN"},
    {"St. Lucia", "LC"},
    {"St. Martin", "MF"},
    {"St. Pierre & Miquelon", "PM"},
    {"St. Vincent & Grenadines", "VC"},
    {"Sudan", "SD"},
    {"Suriname", "SR"},
    {"Svalbard & Jan Mayen", "SJ"},
    {"Sweden", "SE"},
    {"Switzerland", "CH"},
    {"Syria", "SY"},
    {"Taiwan", "TW"},
    {"Tajikistan", "TJ"},
    {"Tanzania", "TZ"},
    {"Thailand", "TH"},
    {"Timor-Leste", "TL"},
    {"Togo", "TG"},
    {"Tokelau", "TK"},
    {"Tonga", "TO"},
    {"Trinidad & Tobago", "TT"},
    {"Tunisia", "TN"},
    {"Turkey", "TR"},
    {"Turkmenistan", "TM"},
    {"Turks & Caicos Islands", "TC"},
    {"Tuvalu", "TV"},
    {"U.S. Outlying Islands", "UM"},
    {"U.S. Virgin Islands", "VI"},
    {"Uganda", "UG"},
    {"Ukraine", "UA"},
    {"United Arab Emirates", "AE"},
    {"United Kingdom", "GB"},
    {"United States", "US"},
    {"Uruguay", "UY"},
    {"Uzbekistan", "UZ"},
    {"Vanuatu", "VU"},
    {"Vatican City", "VA"},
    {"Venezuela", "VE"},
    {"Vietnam", "VN"},
    {"Wallis & Futuna", "WF"},
    {"Western Sahara", "EH"},
    {"Yemen", "YE"},
    {"Zambia", "ZM"},
    {"Zimbabwe", "ZW"},
};

}  // namespace

// Backslashes are doubled first: replacing them after "%" and "_" would double the escapes just
// added. For example, "a_b%" becomes "a\_b\%", and "a\b" becomes "a\\b".
std::string LikeEscape(const std::string& text) {
    std::string escaped = Strings::ReplaceAll(text, "\\", "\\\\");
    escaped = Strings::ReplaceAll(escaped, "%", "\\%");
    return Strings::ReplaceAll(escaped, "_", "\\_");
}

std::string ReadFailure(const Sqlite::Error& failure) {
    return AppDatabase::Failed("Could not read the stations", failure);
}

// Warns only when AppDatabase::FirstSaying returns true, so repeated failures within its span
// print one warning.
void SayReadFailure(const Sqlite::Error& failure) {
    if (AppDatabase::FirstSaying()) ShellFormat::Warn(ReadFailure(failure));
}

// COUNT(*) yields one row even for an empty table, so the 0 after a failed Step is only a guard.
std::int64_t StationCount() {
    Sqlite::Statement count(AppDatabase::Connection(), "SELECT COUNT(*) AS total FROM Stations");
    return count.Step() ? count.Int(0) : 0;
}

namespace {

// The answer of a look-up in the station list, or the fallback without a
// database or when the Stations table cannot be read, which is then said:
// the fallback is the caller's way on, never an answer of the list.
template <typename LookUp>
bool fromStationList(LookUp lookUp, bool fallback) {
    // Checked before any statement is built, so a missing database never reaches the try block.
    if (!AppDatabase::Connection().IsOpen()) return fallback;
    try {
        return lookUp();
    } catch (const Sqlite::Error& error) {
        SayReadFailure(error);
        return fallback;
    }
}

}  // namespace

bool StationIsKnown(const std::string& identifier) {
    // An empty table, a closed connection and an unreadable table all make the lambda's result or
    // the fallback true. Any identifier is then accepted, and only a non-empty readable list is
    // searched. The second look-up runs outside fromStationList.
    if (fromStationList([] { return StationCount() == 0; }, true)) return true;
    return ICAOCodeExists(identifier);
}

bool StationIsListed(const std::string& identifier) {
    // Unlike StationIsKnown, every case without a readable list answers false, including an empty
    // table, where no row can match.
    return fromStationList([&identifier] { return ICAOCodeExists(identifier); }, false);
}

void PrintStationNotFound(const std::string& identifier) {
    // The identifier is shown trimmed and upper-cased whatever the user typed, e.g. " kjfk "
    // appears as 'KJFK'.
    std::string key = Strings::ToUpper(Strings::Trim(identifier));
    std::string message;
    // Only a four-character key beginning with 'K' gets the short message; every other key also
    // gets the hint about loading a country.
    if (Strings::CharLength(key) == 4 && key[0] == 'K')
        message = "Station '" + key + "' not found in the station list. Check the identifier.";
    else
        message = "Station '" + key +
                  "' not found in the station list. If it is outside the countries loaded, load its country with "
                  "'airportdata --load XX' (see 'airportdata --current'), or check the identifier.";
    // Goes through PrintYellow, so the refusal adds to ShellFormat::NoticeCount and to NoticeLog
    // while logging is on.
    ShellFormat::WarnThenLineEnd(message);
}

// A linear scan that ignores letter case and returns the first match. For example, "gb" returns
// "United Kingdom"; an unknown or empty code returns "".
std::string LookUpCountryName(const std::string& code) {
    for (const Country& country : countries)
        if (Strings::EqualsNoCase(country.code, code)) return country.name;
    return "";
}

bool ICAOCodeExists(const std::string& identifier) {
    // In C++ source, '\\' is a single backslash in the SQL, matching the escape character
    // LikeEscape uses. Any matching row makes Step true.
    Sqlite::Statement query(AppDatabase::Connection(), "SELECT station_id FROM Stations WHERE station_id LIKE ? ESCAPE '\\'");
    query.Bind(1, LikeEscape(Strings::Trim(identifier)));
    return query.Step();
}

std::string LocationName(const std::string& identifier) {
    Sqlite::Statement query(AppDatabase::Connection(), "SELECT site FROM Stations WHERE station_id LIKE ? ESCAPE '\\'");
    query.Bind(1, LikeEscape(Strings::Trim(identifier)));
    // Only the first matching row is read; no match gives "", the same as a station whose site is
    // empty.
    return query.Step() ? query.Text(0) : "";
}

bool StationPosition(const std::string& identifier, double& latitude, double& longitude) {
    if (!AppDatabase::Connection().IsOpen()) return false;
    try {
        Sqlite::Statement query(AppDatabase::Connection(),
                                "SELECT latitude, longitude FROM Stations WHERE station_id LIKE ? ESCAPE '\\'");
        query.Bind(1, LikeEscape(Strings::Trim(identifier)));
        // A NULL in either column leaves the station unplaced rather than read as 0.
        if (!query.Step() || query.IsNull(0) || query.IsNull(1)) return false;
        const double lat = query.Double(0), lon = query.Double(1);
        // Written as a negated test so that a NaN coordinate also fails, since every comparison
        // with NaN is false. UnknownCoordinate (999.99) fails here too, as does a longitude of
        // 180.5; exactly 90 and 180 pass.
        if (!(std::fabs(lat) <= 90 && std::fabs(lon) <= 180)) return false;
        // The output parameters are changed only on success; on every false return they keep the
        // caller's values.
        latitude = lat;
        longitude = lon;
        return true;
    } catch (const Sqlite::Error& error) {
        // A station list that cannot be read places no station, and says why.
        SayReadFailure(error);
        return false;
    }
}

}  // namespace StationTable

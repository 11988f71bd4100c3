#include "geo/MagneticVariation.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/Angles.h"
#include "common/Strings.h"
#include "prefs/TimeTools.h"

namespace MagneticVariation {
namespace {

constexpr int maxDegree = 12;
constexpr int termCount = 91;  // indexes 0 to n(n+1)/2 + m for n = m = 12
constexpr double modelEpoch = 2025.0;
constexpr double referenceRadiusKm = 6371.2;
// WGS-84: semi-major axis, first eccentricity squared and one minus it.
constexpr double semiMajorKm = 6378.137;
constexpr double eccentricitySquared = 0.006694379990141316;
constexpr double oneMinusEccentricitySquared = 0.9933056200098587;
// The poles themselves are left out so that the east component can be divided by cos(latitude).
constexpr double latitudeLimit = 89.99;
constexpr double feetToKm = 0.0003048;

using Terms = std::array<double, termCount>;

constexpr int index(int n, int m) { return n * (n + 1) / 2 + m; }

// Gauss-normalised associated Legendre functions of the geocentric latitude and
// their derivatives with respect to the colatitude, by the classical recursion.
void legendre(double s, double c, Terms& p, Terms& dp) {
    p[0] = 1;
    dp[0] = 0;
    for (int n = 1; n <= maxDegree; ++n) {
        for (int m = 0; m <= n; ++m) {
            const int i = index(n, m);
            if (m == n) {
                const int previous = index(n - 1, n - 1);
                p[i] = c * p[previous];
                dp[i] = c * dp[previous] + s * p[previous];
                continue;
            }
            const int lower = index(n - 1, m);
            p[i] = s * p[lower];
            dp[i] = s * dp[lower] - c * p[lower];
            if (m <= n - 2) {
                const double k = static_cast<double>((n - 1) * (n - 1) - m * m) / ((2 * n - 1) * (2 * n - 3));
                p[i] -= k * p[index(n - 2, m)];
                dp[i] -= k * dp[index(n - 2, m)];
            }
        }
    }
}

// The factors from Gauss to Schmidt semi-normalisation; they depend on the
// degree and order alone, so they are worked out once.
const Terms& schmidtFactors() {
    static const Terms factors = [] {
        Terms factor{};
        factor[0] = 1;
        for (int n = 1; n <= maxDegree; ++n) {
            factor[index(n, 0)] = factor[index(n - 1, 0)] * (2 * n - 1) / n;
            for (int m = 1; m <= n; ++m) {
                const double j = m == 1 ? 2 : 1;
                factor[index(n, m)] = factor[index(n, m - 1)] * std::sqrt((n - m + 1) * j / (n + m));
            }
        }
        return factor;
    }();
    return factors;
}

// Turns the Gauss-normalised values into Schmidt semi-normalised ones, with the
// derivative taken with respect to latitude instead of colatitude.
void schmidtNormalise(Terms& p, Terms& dp) {
    const Terms& factor = schmidtFactors();
    for (int i = 1; i < termCount; ++i) {
        p[i] = factor[i] * p[i];
        dp[i] = factor[i] * -dp[i];
    }
}

}  // namespace

void LoadCoefficients() {
    if (coefficientsLoaded) return;
    gCoefficient.assign(termCount, 0.0);
    hCoefficient.assign(termCount, 0.0);
    gRate.assign(termCount, 0.0);
    hRate.assign(termCount, 0.0);
    for (const std::string& row : Strings::Split(CoefficientText, ';')) {
        const std::vector<std::string> fields = Strings::Split(Strings::Trim(row), ' ');
        if (fields.size() < 6) continue;
        const int n = std::atoi(fields[0].c_str());
        const int m = std::atoi(fields[1].c_str());
        if (n < 1 || n > maxDegree || m < 0 || m > n) continue;
        const int i = index(n, m);
        gCoefficient[i] = std::strtod(fields[2].c_str(), nullptr);
        hCoefficient[i] = std::strtod(fields[3].c_str(), nullptr);
        gRate[i] = std::strtod(fields[4].c_str(), nullptr);
        hRate[i] = std::strtod(fields[5].c_str(), nullptr);
    }
    coefficientsLoaded = true;
}

double DecimalYear(double unixTime) {
    std::int64_t year, month, day, hour, minute, second;
    TimeTools::UnixToCivil(unixTime, year, month, day, hour, minute, second);
    const double start = TimeTools::CivilToUnix(year, 1, 1, 0, 0, 0);
    const double end = TimeTools::CivilToUnix(year + 1, 1, 1, 0, 0, 0);
    return static_cast<double>(year) + (unixTime - start) / (end - start);
}

bool ModelIsCurrent(double unixTime) {
    const double year = DecimalYear(unixTime);
    return year >= 2025.0 && year < 2030.0;
}

double Declination(double latitude, double longitude, double altitudeFeet, double unixTime) {
    return DeclinationAt(latitude, longitude, altitudeFeet * feetToKm, DecimalYear(unixTime));
}

double DeclinationAt(double latitude, double longitude, double heightKm, double decimalYear) {
    LoadCoefficients();
    if (latitude > latitudeLimit) latitude = latitudeLimit;
    if (latitude < -latitudeLimit) latitude = -latitudeLimit;
    const double phi = Angles::Radians(latitude);
    const double lambda = Angles::Radians(longitude);
    const double dt = decimalYear - modelEpoch;

    // Geodetic position to geocentric radius and latitude.
    const double sinPhi = std::sin(phi);
    const double rc = semiMajorKm / std::sqrt(1 - eccentricitySquared * sinPhi * sinPhi);
    const double p = (rc + heightKm) * std::cos(phi);
    const double z = (rc * oneMinusEccentricitySquared + heightKm) * sinPhi;
    const double r = std::sqrt(p * p + z * z);
    const double phiPrime = std::asin(z / r);
    const double s = std::sin(phiPrime);
    const double c = std::cos(phiPrime);

    Terms legendreP{};
    Terms legendreDP{};
    legendre(s, c, legendreP, legendreDP);
    schmidtNormalise(legendreP, legendreDP);

    // cos(m λ) and sin(m λ) depend on m alone, so one value per order serves every degree.
    std::array<double, maxDegree + 1> cosM{};
    std::array<double, maxDegree + 1> sinM{};
    for (int m = 0; m <= maxDegree; ++m) {
        cosM[m] = std::cos(m * lambda);
        sinM[m] = std::sin(m * lambda);
    }

    const double q = referenceRadiusKm / r;
    double w = q * q;
    double north = 0;
    double east = 0;
    double down = 0;
    for (int n = 1; n <= maxDegree; ++n) {
        w *= q;
        for (int m = 0; m <= n; ++m) {
            const int i = index(n, m);
            const double gt = gCoefficient[i] + gRate[i] * dt;
            const double ht = hCoefficient[i] + hRate[i] * dt;
            const double cosine = gt * cosM[m] + ht * sinM[m];
            north -= legendreDP[i] * cosine * w;
            east += legendreP[i] * m * w * (gt * sinM[m] - ht * cosM[m]);
            down -= legendreP[i] * (n + 1) * w * cosine;
        }
    }
    east /= c;
    // Back from the geocentric frame to the ellipsoid's: only the north component turns.
    const double tilt = phiPrime - phi;
    north = std::cos(tilt) * north - std::sin(tilt) * down;
    return Angles::Degrees(std::atan2(east, north));
}

}  // namespace MagneticVariation

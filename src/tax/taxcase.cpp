/*
 * Maps a pay frequency to its periods per year, stored letter and list name, and a Medicare
 * variation to and from its tax scale. Each switch covers every enum value. The return after each
 * switch handles a value outside the enum, such as a frequency stored as -1, giving 52, 'W', an
 * empty name or scale 0.
 */
#include "tax/taxcase.h"

namespace kaltor {

short PeriodsPerYear(PayFrequency frequency) {
    switch (frequency) {
    case PayFrequency::Weekly: return 52;
    case PayFrequency::Fortnightly: return 26;
    case PayFrequency::HalfMonthly: return 24;
    case PayFrequency::FourWeekly: return 13;
    case PayFrequency::Monthly: return 12;
    case PayFrequency::Quarterly: return 4;
    case PayFrequency::Annual: return 1;
    }
    // Reached only for a value outside the enum; it counts as weekly.
    return 52;
}

char FrequencyLetter(PayFrequency frequency) {
    switch (frequency) {
    case PayFrequency::Weekly: return 'W';
    case PayFrequency::Fortnightly: return 'B';
    case PayFrequency::HalfMonthly: return 'H';
    case PayFrequency::FourWeekly: return 'F';
    case PayFrequency::Monthly: return 'M';
    case PayFrequency::Quarterly: return 'Q';
    case PayFrequency::Annual: return 'A';
    }
    return 'W';
}

// Upper-case letters only: 'w' gives nullopt, so callers upper-case first, as the frequency field
// does.
std::optional<PayFrequency> FrequencyOfLetter(char letter) {
    switch (letter) {
    case 'W': return PayFrequency::Weekly;
    case 'B': return PayFrequency::Fortnightly;
    case 'H': return PayFrequency::HalfMonthly;
    case 'F': return PayFrequency::FourWeekly;
    case 'M': return PayFrequency::Monthly;
    case 'Q': return PayFrequency::Quarterly;
    case 'A': return PayFrequency::Annual;
    default: return std::nullopt;
    }
}

// HalfMonthly is listed as "Bi-Monthly", not "Half Monthly".
std::string FrequencyName(PayFrequency frequency) {
    switch (frequency) {
    case PayFrequency::Weekly: return "Weekly";
    case PayFrequency::Fortnightly: return "Fortnightly";
    case PayFrequency::HalfMonthly: return "Bi-Monthly";
    case PayFrequency::FourWeekly: return "Four Weekly";
    case PayFrequency::Monthly: return "Monthly";
    case PayFrequency::Quarterly: return "Quarterly";
    case PayFrequency::Annual: return "Annually";
    }
    return {};
}

int VariationTaxScale(MedicareVariation variation) {
    switch (variation) {
    case MedicareVariation::None: return 0;
    case MedicareVariation::Scale2: return 2;
    case MedicareVariation::Scale5: return 5;
    case MedicareVariation::Scale6: return 6;
    case MedicareVariation::Scale7: return 7;
    }
    return 0;
}

// The inverse of VariationTaxScale. Any number without a variation, such as scale 1, 3 or 4, gives
// None. Every variation round-trips, None through 0 included.
MedicareVariation VariationForTaxScale(int scale) {
    switch (scale) {
    case 2: return MedicareVariation::Scale2;
    case 5: return MedicareVariation::Scale5;
    case 6: return MedicareVariation::Scale6;
    case 7: return MedicareVariation::Scale7;
    default: return MedicareVariation::None;
    }
}

}  // namespace kaltor

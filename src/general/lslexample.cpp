/*
 * Supplies the long service leave worked example in two forms: the fixed lines of text a window
 * shows, and a case holding the same inputs so it can be calculated. No calculation happens here;
 * both functions only return data.
 */
#include "general/lslexample.h"

namespace kaltor {

const std::vector<std::string>& LslExampleTexts() {
    // Built on the first call and returned by reference afterwards.
    static const std::vector<std::string> texts = {
        "Example Input Details",
        "The parameters below are taken from the 1997 CCH Tax guide (section 11-250, page 423. Example 2)",
        "Service Period Start date  - 01/04/77          (in CCH example, you are given 7305 days, "
        "but this relates to a start date as given above).",
        "Retirement Date               - 31/03/97          (ie 7305 days after 01/04/77)",
        "Dollar amount of unused LSL - $18,000",
        "Number of days of unused leave  - 100",
        "Days used prior to 18th August, 1993  are 20 and days after 17th August, 1993 are zero in this example.",
        "If you enter these figures, then you should get the following answers",
        "$12,600 included in assessable income and taxed at a maximum of 30% plus medicare (1.7%)",
        "$3,861 included in assessable income and taxed at marginal rates",
    };
    return texts;
}

LslCalculation LslExampleCase() {
    // Fields not set below keep their defaults, so the case has no name and invalidity stays
    // false.
    LslCalculation lsl;
    lsl.startDate = "01/04/1977";
    lsl.retirementDate = "31/03/1997";
    lsl.lumpSum = 18000;
    lsl.unusedDays = 100;
    lsl.usedBefore93 = 20;
    lsl.usedAfter93 = 0;
    return lsl;
}

}  // namespace kaltor

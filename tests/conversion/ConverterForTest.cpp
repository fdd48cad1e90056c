/*
 * Looks up conversions by their pair of models and expects null for a model paired with itself or
 * with the number 4.
 */
#include "Directions.h"
#include "conversion/Conversions.h"

#include <gtest/gtest.h>

using namespace rw;

TEST(ConverterFor, EachPairOfModelsHasItsOwnConversion) {
    for (const auto& d : test::Directions())
        EXPECT_EQ(ConverterFor(d.from, d.to), d.convert) << d.name;
    for (int model : {3, 5, 6, 0}) {
        EXPECT_EQ(ConverterFor(model, model), nullptr) << model;
        EXPECT_EQ(ConverterFor(model, 4), nullptr) << model;
        EXPECT_EQ(ConverterFor(4, model), nullptr) << model;
    }
}

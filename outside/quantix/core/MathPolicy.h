#pragma once
// The one Boost.Math error policy of the whole project: no function of the
// distributions ever throws or sets errno. A domain or pole error gives NaN,
// an overflow gives an infinity, an underflow or denormal result is returned
// as computed. Every use of Boost.Math distributions passes this policy.

#include <boost/math/policies/policy.hpp>

namespace tabulo::math {

using Policy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::underflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::denorm_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>,
    boost::math::policies::rounding_error<boost::math::policies::ignore_error>,
    boost::math::policies::indeterminate_result_error<boost::math::policies::ignore_error>>;

} // namespace tabulo::math

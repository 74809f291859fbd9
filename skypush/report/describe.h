#pragma once
// One line per record ties its Boost.Describe member list to the aggregate it describes: a list
// that misses or adds a member no longer compiles.

#include <boost/describe/class.hpp>
#include <boost/pfr/core.hpp>

#define SKYPUSH_REPORT(Type, ...)                                                            \
  BOOST_DESCRIBE_STRUCT(Type, (), (__VA_ARGS__))                                             \
  static_assert(boost::mp11::mp_size<boost::describe::describe_members<                      \
                        Type, boost::describe::mod_public>>::value ==                        \
                    boost::pfr::tuple_size_v<Type>,                                          \
                "the member list of " #Type " differs from its declaration")

# The sound player's tests open OpenAL's null device (it is not among the library's defaults).
set(_env "ALSOFT_DRIVERS=null")

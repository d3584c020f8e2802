' Scripts of the example's main form: each SUB is the event procedure of the object of its name.
SUB Hello(event, text$)
  Display "Greeting", "Hello from the script!"
  SetTitle "Peltra example - greeted"
END SUB
